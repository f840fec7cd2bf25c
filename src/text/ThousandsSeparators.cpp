/*
 * Groups a signed integer's decimal digits in threes, keeping any minus sign ahead of them.
 */
#include "text/ThousandsSeparators.h"

std::string WithThousandsSeparators(std::int64_t n) {
    const std::string digits = std::to_string(n);
    const std::size_t sign = n < 0 ? 1 : 0;
    std::string grouped = digits.substr(0, sign);
    for (std::size_t i = sign; i < digits.size(); ++i) {
        // A comma goes before each digit that has a multiple of three digits after it: -1234567
        // gives -1,234,567.
        if (i > sign && (digits.size() - i) % 3 == 0)
            grouped.push_back(',');
        grouped.push_back(digits[i]);
    }
    return grouped;
}
