/*
 * Finds a key string by exact, case-sensitive comparison with a small table of names; an empty
 * result can stand for an unknown name because no key string in the table is empty.
 */
#include "platform/keys.h"

#include <array>
#include <utility>

namespace mabu::keys {

std::string fromName(std::string_view name) {
    const std::array<std::pair<std::string_view, const std::string*>, 14> table{{
        {"return", &kReturn}, {"esc", &kEscape}, {"bs", &kBackspace},
        {"up", &kUp}, {"down", &kDown}, {"left", &kLeft}, {"right", &kRight},
        {"home", &kHome}, {"end", &kEnd}, {"pgup", &kPageUp}, {"pgdn", &kPageDown},
        {"ins", &kInsert}, {"del", &kDelete}, {"calc", &kHotKey},
    }};
    for (const auto& [n, key] : table)
        if (n == name) return *key;
    return {};
}

}  // namespace mabu::keys
