// A UTF-8 character type around SDL's message boxes, put back afterwards.
#include "platform/dialog_locale.h"

#include <clocale>
#include <cstdlib>
#include <cstring>

#if defined(__unix__) && !defined(__EMSCRIPTEN__)
#include <langinfo.h>
#define MIRELUNDE_DIALOG_LOCALE 1
#endif

namespace platform_detail {

namespace {
// glibc has it built in, whatever locales are installed.
constexpr const char* kUtf8Locale = "C.UTF-8";
}  // namespace

#ifdef MIRELUNDE_DIALOG_LOCALE

bool EnvironmentCtypeIsUtf8() {
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    const std::string saved = current != nullptr ? current : "C";
    bool utf8 = false;
    if (std::setlocale(LC_CTYPE, "") != nullptr) utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    std::setlocale(LC_CTYPE, saved.c_str());
    return utf8;
}

DialogLocale::DialogLocale() {
    if (EnvironmentCtypeIsUtf8()) return;
    // LC_ALL outranks LC_CTYPE, so it is the one to change when it is set.
    const char* all = std::getenv("LC_ALL");
    variable_ = all != nullptr && *all != '\0' ? "LC_ALL" : "LC_CTYPE";
    if (const char* value = std::getenv(variable_.c_str())) savedValue_ = value;
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    savedCtype_ = current != nullptr ? current : "C";
    setenv(variable_.c_str(), kUtf8Locale, 1);
    std::setlocale(LC_CTYPE, kUtf8Locale);
    switched_ = true;
}

DialogLocale::~DialogLocale() {
    if (!switched_) return;
    if (savedValue_)
        setenv(variable_.c_str(), savedValue_->c_str(), 1);
    else
        unsetenv(variable_.c_str());
    std::setlocale(LC_CTYPE, savedCtype_.c_str());
}

#else

// Windows' and the browser's dialogs take UTF-8 (or UTF-16) whatever the locale.
bool EnvironmentCtypeIsUtf8() {
    return true;
}
DialogLocale::DialogLocale() = default;
DialogLocale::~DialogLocale() = default;

#endif

}  // namespace platform_detail
