#include "number_text.h"

#include <charconv>

namespace numerix {

std::string padded_form(long number) {
    std::string text(number < 0 ? "" : " ");
    text.append(std::to_string(number)).append(" ");
    return text;
}

std::string compact_form(long number) {
    return std::to_string(number);
}

std::string three_columns_form(long number) {
    std::string digits = std::to_string(number);
    return digits.size() < 3 ? std::string(3 - digits.size(), ' ') + digits : digits;
}

std::string zone_separator(std::size_t line_length) {
    return std::string(print_zone_width - line_length % print_zone_width, ' ');
}

}  // namespace numerix
