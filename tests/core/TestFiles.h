#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// A fresh folder for one test, removed with everything in it afterwards.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::filesystem::path File(std::string_view name) const { return m_path / name; }
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

void WriteBytes(const std::filesystem::path& path, std::string_view bytes);
std::string ReadBytes(const std::filesystem::path& path);
// gzip form of bytes, as gzip(1) writes it.
std::string Gzip(std::string_view bytes);

// A saved visitor log in brief, to compare visits: "host visits pages: time time ..." for each
// visitor (the time of each visit without its day), then "totals visits pages kilobytes".
std::vector<std::string> SavedVisitsInBrief(const std::filesystem::path& path);
