// SDL's message boxes draw their texts in the character set of the locale the environment names (on X11 SDL
// sets the locale from the environment while the box is shown). Where that is not UTF-8 (no LANG at all, or
// one naming a locale that is not installed), the box comes up empty: no text, no buttons. While a
// DialogLocale lives, the character type is UTF-8 for the process and for what the environment names;
// everything is put back when it goes. Nothing outside platform/ includes this.
#pragma once

#include <optional>
#include <string>

namespace platform_detail {

class DialogLocale {
  public:
    DialogLocale();
    ~DialogLocale();
    DialogLocale(const DialogLocale&) = delete;
    DialogLocale& operator=(const DialogLocale&) = delete;

  private:
    bool switched_ = false;
    std::string savedCtype_;
    std::string variable_;  // LC_ALL or LC_CTYPE, the one set for the box
    std::optional<std::string> savedValue_;
};

// True when the environment's LC_ALL / LC_CTYPE / LANG give a UTF-8 character type that is installed.
bool EnvironmentCtypeIsUtf8();

}  // namespace platform_detail
