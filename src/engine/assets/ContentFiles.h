#pragma once

#include <filesystem>
#include <map>

#include "core/Value.h"

namespace vm {

/// A fault in a content file, with the place where it was written.
class ContentError : public Error {
public:
    ContentError(const Value& where, const std::string& problem) : Error(problem), Origin(where.Origin) {}

    std::uint32_t Origin;
};

/// One file of content, read at its first use.
struct ContentFile {
    /// Empty for a file that was added from memory.
    std::filesystem::path Path;
    std::string Ending;
    std::string Bytes;
    std::uint32_t Number = 0;
    Value Parsed;
};

/// The content files by address, and the places in them.
class ContentFiles {
public:
    void Mount(const std::filesystem::path& folder);
    void Add(const std::string& address, ContentFile file);
    ContentFile* Find(std::string_view address);
    std::vector<std::string> AddressesUnder(std::string_view folder) const;

    std::string ReadBytes(const ContentFile& file) const;
    /// The file's YAML, every value with its Origin. Shared: clone before changing. Throws ContentError.
    const Value& Parse(ContentFile& file) const;
    /// A value that stands for the file's first line.
    static Value StartOf(const ContentFile& file);
    /// "file:line".
    std::string Describe(std::uint32_t origin) const;

private:
    std::map<std::string, ContentFile, std::less<>> files;
    /// By file number; 0 is no file.
    std::vector<std::string> names{"(no file)"};
};

}  // namespace vm
