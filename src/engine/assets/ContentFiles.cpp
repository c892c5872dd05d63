/*
 * Registers content files by address, reads them and parses their YAML into values that know where
 * they were written. Each added file gets a number, and its text is read and parsed at the first
 * request and then kept. The YAML reader pulls libyaml's events one by one, recursing through
 * lists and mappings, and stamps values with an origin made of file number and line, which can be
 * turned back into text for messages.
 */
#include "engine/assets/ContentFiles.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include <yaml.h>

namespace vm {
namespace {

/// An origin is a file's number above these bits, and a line in them.
constexpr int kLineBits = 16;
constexpr std::uint32_t kLineMask = (1 << kLineBits) - 1;
constexpr int kMaxDepth = 100;

Value Placed(Value value, std::uint32_t fileNumber, std::size_t line) {
    value.Origin =
        fileNumber << kLineBits | static_cast<std::uint32_t>(std::min<std::size_t>(line, kLineMask));
    return value;
}

template <class Number>
bool ParsesWhole(std::string_view text, Number& number) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // from_chars stops at the first character that does not fit, so "1-2" would pass as 1 without
    // the check of the end.
    return error == std::errc() && end == text.data() + text.size();
}

Value PlainScalar(std::string_view text) {
    if (text.empty() || text == "null" || text == "~") return nullptr;
    if (text == "true" || text == "false") return text == "true";
    // Keeps words such as "inf" and "nan" as text, which from_chars would accept as numbers.
    if (text.find_first_not_of("0123456789+-.e") != std::string_view::npos) return text;
    // Whole numbers are tried first, so "10" stays an integer while "1.5" and "1e3" become
    // doubles. An integer too large for 64 bits also falls through to a double.
    if (std::int64_t whole = 0; ParsesWhole(text, whole)) return whole;
    if (double fractional = 0; ParsesWhole(text, fractional)) return fractional;
    return text;
}

/// Turns libyaml's events into a Value.
class YamlReader {
public:
    YamlReader(std::string_view text, std::uint32_t fileNumber) : fileNumber(fileNumber) {
        yaml_parser_initialize(&parser);
        // libyaml keeps a pointer to the text and no copy, so the text must outlive the reader.
        yaml_parser_set_input_string(&parser, reinterpret_cast<const unsigned char*>(text.data()),
                                     text.size());
    }
    YamlReader(const YamlReader&) = delete;
    ~YamlReader() {
        yaml_event_delete(&event);
        yaml_parser_delete(&parser);
    }

    Value ReadDocument() {
        Advance();
        // The first event is the start of the stream. An empty file goes straight on to its end,
        // with no document between.
        if (Advance() != YAML_DOCUMENT_START_EVENT) Fail("the file is empty");
        Advance();
        Value document = ReadValue(0);
        Advance();
        // The call before took the document's end; a second document would show up here.
        if (Advance() != YAML_STREAM_END_EVENT) Fail("expected one document");
        return document;
    }

private:
    yaml_event_type_t Advance() {
        yaml_event_delete(&event);
        if (yaml_parser_parse(&parser, &event)) return event.type;
        throw ContentError(Placed({}, fileNumber, parser.problem_mark.line + 1),
                           parser.problem ? parser.problem : "this is not YAML");
    }

    std::size_t Line() const { return event.start_mark.line + 1; }
    [[noreturn]] void Fail(const std::string& problem) const {
        throw ContentError(Placed({}, fileNumber, Line()), problem);
    }
    std::string_view ScalarText() const {
        return {reinterpret_cast<const char*>(event.data.scalar.value), event.data.scalar.length};
    }

    // Expects the value's first event to be current and leaves its last one current, so callers
    // advance before the call and not after it.
    Value ReadValue(int depth) {
        // Bounds the recursion, so that deep nesting gives an error and does not exhaust the
        // stack.
        if (depth > kMaxDepth) Fail("this is nested too deeply");
        // Taken before the children are read, because reading them replaces the event.
        const std::size_t line = Line();
        if (event.type == YAML_SEQUENCE_START_EVENT) return Placed(ReadList(depth), fileNumber, line);
        if (event.type == YAML_MAPPING_START_EVENT) return Placed(ReadDict(depth), fileNumber, line);
        if (event.type != YAML_SCALAR_EVENT)
            Fail("expected a value (share content with `use`, not with aliases)");
        // Only plain scalars are interpreted: a quoted "true" or "12" stays text.
        const bool isPlain = event.data.scalar.style == YAML_PLAIN_SCALAR_STYLE;
        return Placed(isPlain ? PlainScalar(ScalarText()) : Value(ScalarText()), fileNumber, line);
    }

    List ReadList(int depth) {
        List list;
        while (Advance() != YAML_SEQUENCE_END_EVENT) list.Add(ReadValue(depth + 1));
        return list;
    }

    Dict ReadDict(int depth) {
        Dict dict;
        while (Advance() != YAML_MAPPING_END_EVENT) {
            if (event.type != YAML_SCALAR_EVENT) Fail("expected a key");
            // Copied, because the next Advance frees the event that the view points into.
            const std::string key(ScalarText());
            const std::size_t keyLine = Line();
            if (dict.Contains(key)) Fail(fmt::format("\"{}\" is given twice", key));
            Advance();
            dict.Set(key, Placed(ReadValue(depth + 1), fileNumber, keyLine));
        }
        return dict;
    }

    std::uint32_t fileNumber;
    yaml_parser_t parser{};
    yaml_event_t event{};
};

}  // namespace

void ContentFiles::Mount(const std::filesystem::path& folder) {
    if (!std::filesystem::is_directory(folder))
        throw Error("The content folder {} is missing", folder.string());
    // Everything is gathered before anything is added, so a clash such as "ui/Shop.yaml" with
    // "ui/Shop.svg" leaves the files unchanged. The sorted map also makes the numbering
    // independent of the directory's order.
    std::map<std::string, std::filesystem::path> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.path().filename().string().starts_with('.')) continue;
        const std::string address =
            entry.path().lexically_relative(folder).replace_extension().generic_string();
        if (!found.emplace(address, entry.path()).second)
            throw Error("Two content files are named {}", address);
    }
    for (const auto& [address, path] : found)
        Add(address, {.Path = path, .Ending = path.extension().string()});
}

void ContentFiles::Add(const std::string& address, ContentFile file) {
    // The list starts with the entry for no file, so the first file gets 1. Replacing a file takes
    // a new number, and origins from the earlier one can still be described.
    file.Number = static_cast<std::uint32_t>(names.size());
    names.push_back("content/" + address + file.Ending);
    files.insert_or_assign(address, std::move(file));
}

ContentFile* ContentFiles::Find(std::string_view address) {
    const auto found = files.find(address);
    return found == files.end() ? nullptr : &found->second;
}

std::vector<std::string> ContentFiles::AddressesUnder(std::string_view folder) const {
    std::string prefix(folder);
    // With the slash, "ui" does not match "uikit/Button". An empty folder stays an empty prefix,
    // which matches every address.
    if (!prefix.empty() && !prefix.ends_with('/')) prefix += '/';
    std::vector<std::string> addresses;
    for (auto file = files.lower_bound(prefix); file != files.end() && file->first.starts_with(prefix);
         ++file) {
        addresses.push_back(file->first);
    }
    return addresses;
}

std::string ContentFiles::ReadBytes(const ContentFile& file) const {
    if (file.Path.empty()) return file.Bytes;
    std::ifstream stream(file.Path, std::ios::binary);
    if (!stream) throw ContentError(StartOf(file), "the file cannot be read");
    return (std::ostringstream() << stream.rdbuf()).str();
}

const Value& ContentFiles::Parse(ContentFile& file) const {
    // If reading or parsing throws, nothing is stored and the next call tries again.
    if (file.Parsed.IsAbsent()) file.Parsed = YamlReader(ReadBytes(file), file.Number).ReadDocument();
    return file.Parsed;
}

Value ContentFiles::StartOf(const ContentFile& file) {
    return Placed({}, file.Number, 1);
}

std::string ContentFiles::Describe(std::uint32_t origin) const {
    return fmt::format("{}:{}", names.at(origin >> kLineBits), origin & kLineMask);
}

}  // namespace vm
