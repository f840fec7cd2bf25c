#include "geo/CountryDatabase.h"

#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "filters/AddressRange.h"
#include "geo/MaxMindFile.h"

namespace {

// The country where the address is used, not registered_country: a network registered to a
// company in one country is often used in another, and the visitor is where it is used.
constexpr const char* kIsoCodePath[] = {"country", "iso_code", nullptr};
constexpr const char* kEnglishNamePath[] = {"country", "names", "en", nullptr};

bool IsIpv4Mapped(const IpAddress& address) {
    constexpr std::array<std::uint8_t, 12> prefix{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
    return address.isV6 && std::equal(prefix.begin(), prefix.end(), address.bytes.begin());
}

// An IPv4-mapped IPv6 address becomes the IPv4 address it carries: not every database maps
// ::ffff:0:0/96 onto its IPv4 networks. An IPv4 address in an IPv6 database is libmaxminddb's
// to place.
sockaddr_storage SocketAddressOf(const IpAddress& address) {
    sockaddr_storage storage{};
    if (!address.isV6 || IsIpv4Mapped(address)) {
        auto& v4 = reinterpret_cast<sockaddr_in&>(storage);
        v4.sin_family = AF_INET;
        std::memcpy(&v4.sin_addr, address.bytes.data() + (address.isV6 ? 12 : 0), 4);
    } else {
        auto& v6 = reinterpret_cast<sockaddr_in6&>(storage);
        v6.sin6_family = AF_INET6;
        std::memcpy(&v6.sin6_addr, address.bytes.data(), 16);
    }
    return storage;
}

// Nothing where the record has no such text, or where reading it fails (a damaged data section).
std::optional<std::string> TextAt(MMDB_entry_s entry, const char* const* path) {
    MMDB_entry_data_s data{};
    if (MMDB_aget_value(&entry, &data, path) != MMDB_SUCCESS || !data.has_data ||
        data.type != MMDB_DATA_TYPE_UTF8_STRING)
        return std::nullopt;
    return std::string(data.utf8_string, data.data_size);
}

} // namespace

CountryDatabase::CountryDatabase() = default;
CountryDatabase::~CountryDatabase() = default;
CountryDatabase::CountryDatabase(CountryDatabase&&) noexcept = default;
CountryDatabase& CountryDatabase::operator=(CountryDatabase&&) noexcept = default;

CountryDatabase::CountryDatabase(const std::filesystem::path& file) {
    auto opened = std::make_unique<const MaxMindFile>(file);
    if (opened->IsOpen())
        m_file = std::move(opened);
    else
        m_warning = "cannot read country database '" + file.string() + "': " + opened->OpenError() +
                    "; no host gets a country";
}

std::optional<Country> CountryDatabase::Find(std::string_view host) const {
    if (!m_file)
        return std::nullopt;
    const std::optional<IpAddress> address = ParseIpAddress(host);
    if (!address)
        return std::nullopt;
    const sockaddr_storage socketAddress = SocketAddressOf(*address);
    int error = MMDB_SUCCESS;
    const MMDB_lookup_result_s result = MMDB_lookup_sockaddr(
        &m_file->Handle(), reinterpret_cast<const sockaddr*>(&socketAddress), &error);
    if (error != MMDB_SUCCESS || !result.found_entry)
        return std::nullopt;
    std::optional<std::string> isoCode = TextAt(result.entry, kIsoCodePath);
    if (!isoCode)
        return std::nullopt;
    return Country{std::move(*isoCode), TextAt(result.entry, kEnglishNamePath).value_or("")};
}
