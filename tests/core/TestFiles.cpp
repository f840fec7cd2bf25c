/*
 * Shared file helpers for the tests. TempDir makes a unique folder with mkdtemp and removes it
 * with everything in it. WriteBytes and ReadBytes do binary whole-file I/O. Gzip builds a single
 * gzip member in memory with zlib. SavedVisitsInBrief reads a saved visitor document with pugixml
 * and reduces it to short comparable lines.
 */
#include "TestFiles.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <zlib.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

TempDir::TempDir() {
    // mkdtemp overwrites the XXXXXX in place, so it is handed the string's own writable buffer.
    std::string pattern = (std::filesystem::temp_directory_path() / "tallyvane-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // Owner permissions are added back first so remove_all can enter and delete folders a test
    // made unreadable; ec keeps the destructor from throwing.
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(m_path, ec);
}

void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Checked after writing, so a file that failed to open is reported here too, because writing
    // to a failed stream leaves it failed.
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

std::string Gzip(std::string_view bytes) {
    z_stream stream{};
    // windowBits 16 + MAX_WBITS makes zlib write a gzip header and trailer instead of the zlib
    // wrapper.
    if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2 failed");
    // deflateBound is the most output the whole input can need, so a single deflate call with
    // Z_FINISH fits, and the string is then cut to total_out.
    std::string out(deflateBound(&stream, static_cast<uLong>(bytes.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

std::vector<std::string> SavedVisitsInBrief(const std::filesystem::path& path) {
    pugi::xml_document saved;
    // A failed load is reported, but the summary is still built from the empty document and holds
    // only a totals line with empty values.
    EXPECT_TRUE(saved.load_file(path.c_str()));
    const pugi::xml_node root = saved.child("dataroot");
    std::vector<std::string> summary;
    for (const pugi::xml_node visitor : root.children("visitor")) {
        std::string text = std::string(visitor.attribute("host").value()) + " " +
                           visitor.attribute("visits").value() + " " +
                           visitor.attribute("pages").value() + ":";
        for (const pugi::xml_node visit : visitor.child("visits").children("visit")) {
            const std::string date = visit.attribute("date").value();
            // The first 12 characters are dropped, so "10/Oct/2000:13:55:36 -0700" becomes
            // "13:55:36 -0700"; shorter dates are kept whole.
            text += " " + (date.size() > 12 ? date.substr(12) : date);
        }
        summary.push_back(text);
    }
    summary.push_back(std::string("totals ") + root.attribute("totalvisitors").value() + " " +
                      root.attribute("totalpages").value() + " " +
                      root.attribute("totalKB").value());
    return summary;
}
