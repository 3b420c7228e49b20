// svg_compose: writes a picture source with every other picture source it lays in (<image href="other.svg">)
// copied into it as a nested <svg> element at the image's place and size, so that the SVG renderer draws one
// self-contained file and never loads an image through its image loaders (which a machine may lack: the
// renderer then draws nothing there, silently). The laid-in file's ids get a prefix of their own, so that
// they cannot clash with the outer file's. Any other reference to an outside file (an <image> of anything
// else, a link to another file's element, a url() that is not a local fragment) fails, naming the file.
//
// Usage: svg_compose IN.svg OUT.svg
#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path + ": cannot be read");
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

std::string Folder(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string Stem(const std::string& path) {
    const size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.size() > 4 && name.ends_with(".svg")) name.resize(name.size() - 4);
    return name;
}

// The text with every comment blanked out (same length), so that searches see only markup.
std::string WithoutComments(const std::string& text) {
    std::string markup = text;
    for (size_t at = markup.find("<!--"); at != std::string::npos; at = markup.find("<!--", at)) {
        size_t end = markup.find("-->", at + 4);
        end = end == std::string::npos ? markup.size() : end + 3;
        for (size_t i = at; i < end; ++i)
            if (markup[i] != '\n') markup[i] = ' ';
        at = end;
    }
    return markup;
}

struct Attribute {
    std::string name;
    std::string value;
};

// The attributes of the start tag that begins at `at` (at '<'); `end` becomes the position after its '>'.
std::vector<Attribute> ParseTag(const std::string& markup, size_t at, size_t& end, bool& selfClosing,
                                const std::string& file) {
    std::vector<Attribute> attributes;
    size_t i = markup.find_first_of(" \t\r\n/>", at + 1);
    while (true) {
        while (i < markup.size() && std::isspace(static_cast<unsigned char>(markup[i]))) ++i;
        if (i >= markup.size()) throw std::runtime_error(file + ": unterminated tag");
        if (markup[i] == '>' || markup.compare(i, 2, "/>") == 0) {
            selfClosing = markup[i] == '/';
            end = i + (selfClosing ? 2 : 1);
            return attributes;
        }
        const size_t equals = markup.find('=', i);
        if (equals == std::string::npos) throw std::runtime_error(file + ": malformed attribute");
        Attribute attribute{markup.substr(i, equals - i), {}};
        while (!attribute.name.empty() && std::isspace(static_cast<unsigned char>(attribute.name.back())))
            attribute.name.pop_back();
        size_t quote = equals + 1;
        while (quote < markup.size() && std::isspace(static_cast<unsigned char>(markup[quote]))) ++quote;
        const char mark = quote < markup.size() ? markup[quote] : '\0';
        if (mark != '"' && mark != '\'')
            throw std::runtime_error(file + ": unquoted attribute " + attribute.name);
        const size_t close = markup.find(mark, quote + 1);
        if (close == std::string::npos) throw std::runtime_error(file + ": unterminated attribute");
        attribute.value = markup.substr(quote + 1, close - quote - 1);
        attributes.push_back(attribute);
        i = close + 1;
    }
}

const std::string* Find(const std::vector<Attribute>& attributes, const std::string& name) {
    for (const Attribute& attribute : attributes)
        if (attribute.name == name) return &attribute.value;
    return nullptr;
}

const std::string* Href(const std::vector<Attribute>& attributes) {
    const std::string* href = Find(attributes, "xlink:href");
    return href != nullptr ? href : Find(attributes, "href");
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// Every id of the fragment and every local reference to one (url(#id), href="#id") gets the prefix.
std::string PrefixIds(std::string content, const std::string& prefix) {
    const std::string id = "id=\"";
    for (size_t at = content.find(id); at != std::string::npos; at = content.find(id, at + id.size())) {
        if (at == 0 || !std::isspace(static_cast<unsigned char>(content[at - 1]))) continue;
        content.insert(at + id.size(), prefix);
    }
    ReplaceAll(content, "url(#", "url(#" + prefix);
    ReplaceAll(content, "href=\"#", "href=\"#" + prefix);
    return content;
}

// Fails when the markup refers to a file outside it in any way that is not an <image> of a picture source.
void CheckSelfContained(const std::string& markup, const std::string& file) {
    for (const char* name : {"href=\"", "href='"}) {
        for (size_t at = markup.find(name); at != std::string::npos; at = markup.find(name, at + 1)) {
            const char next = markup[at + 6];
            if (next != '#')
                throw std::runtime_error(file + ": refers to an outside file (" +
                                         markup.substr(at, markup.find_first_of("\"'", at + 6) + 1 - at) +
                                         ")");
        }
    }
    for (size_t at = markup.find("url("); at != std::string::npos; at = markup.find("url(", at + 1)) {
        size_t i = at + 4;
        while (i < markup.size() && (markup[i] == ' ' || markup[i] == '\'' || markup[i] == '"')) ++i;
        if (i >= markup.size() || markup[i] != '#')
            throw std::runtime_error(file + ": refers to an outside file (" + markup.substr(at, 40) + ")");
    }
}

std::string Compose(const std::string& path, int depth, int& counter);

// The nested <svg> element that stands for `<image>` with these attributes, laying in the file `source`.
std::string LayIn(const std::vector<Attribute>& image, const std::string& source, int depth, int& counter) {
    const std::string composed = Compose(source, depth + 1, counter);
    const std::string markup = WithoutComments(composed);
    const size_t root = markup.find("<svg");
    const size_t last = markup.rfind("</svg>");
    if (root == std::string::npos || last == std::string::npos || last < root)
        throw std::runtime_error(source + ": no <svg> element");
    size_t contentStart = 0;
    bool selfClosing = false;
    const std::vector<Attribute> rootAttributes = ParseTag(markup, root, contentStart, selfClosing, source);
    const std::string prefix = Stem(source) + "-" + std::to_string(++counter) + "-";

    std::string nested = "<svg";
    for (const Attribute& attribute : rootAttributes) {
        if (attribute.name == "width" || attribute.name == "height" || attribute.name == "x" ||
            attribute.name == "y" || attribute.name == "preserveAspectRatio")
            continue;
        nested += " " + attribute.name + "=\"" + attribute.value + "\"";
    }
    if (Find(rootAttributes, "viewBox") == nullptr) {
        const std::string* width = Find(rootAttributes, "width");
        const std::string* height = Find(rootAttributes, "height");
        if (width == nullptr || height == nullptr)
            throw std::runtime_error(source + ": has neither a viewBox nor a width and height");
        nested += " viewBox=\"0 0 " + *width + " " + *height + "\"";
    }
    // The image's place and size, and how it fits the laid-in picture into them.
    for (const char* name : {"x", "y", "width", "height", "preserveAspectRatio"})
        if (const std::string* value = Find(image, name))
            nested += std::string(" ") + name + "=\"" + *value + "\"";
    nested += " overflow=\"hidden\">";
    nested += PrefixIds(composed.substr(contentStart, last - contentStart), prefix);
    nested += "</svg>";

    // The image's other attributes (opacity, transform, clip-path, ...) on a group around it.
    std::string group;
    for (const Attribute& attribute : image) {
        if (attribute.name == "x" || attribute.name == "y" || attribute.name == "width" ||
            attribute.name == "height" || attribute.name == "preserveAspectRatio" ||
            attribute.name == "href" || attribute.name == "xlink:href")
            continue;
        group += " " + attribute.name + "=\"" + attribute.value + "\"";
    }
    return group.empty() ? nested : "<g" + group + ">" + nested + "</g>";
}

std::string Compose(const std::string& path, int depth, int& counter) {
    if (depth > 8) throw std::runtime_error(path + ": pictures laid into each other too deeply (a loop?)");
    std::string text = ReadFile(path);
    std::string markup = WithoutComments(text);
    // From the end, so that earlier positions stay valid while the text changes.
    std::vector<size_t> images;
    for (size_t at = markup.find("<image"); at != std::string::npos; at = markup.find("<image", at + 1))
        if (std::isspace(static_cast<unsigned char>(markup[at + 6])) || markup[at + 6] == '/')
            images.push_back(at);
    for (auto it = images.rbegin(); it != images.rend(); ++it) {
        size_t end = 0;
        bool selfClosing = false;
        const std::vector<Attribute> image = ParseTag(markup, *it, end, selfClosing, path);
        if (!selfClosing) {
            const size_t close = markup.find("</image>", end);
            if (close == std::string::npos) throw std::runtime_error(path + ": unterminated <image>");
            end = close + 8;
        }
        const std::string* href = Href(image);
        if (href == nullptr || !href->ends_with(".svg") || href->find(':') != std::string::npos ||
            href->starts_with("/"))
            throw std::runtime_error(path + ": <image> of " +
                                     (href ? "\"" + *href + "\"" : std::string("nothing")) +
                                     ", which is not a picture source beside it that can be laid in");
        const std::string nested = LayIn(image, Folder(path) + *href, depth, counter);
        text.replace(*it, end - *it, nested);
        markup.replace(*it, end - *it, WithoutComments(nested));
    }
    CheckSelfContained(markup, path);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: svg_compose IN.svg OUT.svg\n");
        return 2;
    }
    try {
        int counter = 0;
        const std::string composed = Compose(argv[1], 0, counter);
        std::ofstream out(argv[2], std::ios::binary);
        out << composed;
        if (!out.flush()) throw std::runtime_error(std::string(argv[2]) + ": cannot be written");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "svg_compose: %s\n", error.what());
        return 1;
    }
    return 0;
}
