/*
 * Reports tool failures in one form and turns a failed household search into an empty result.
 */
#include "app/main/tool_start.h"

#include <cstdio>

#include "app/main/household_folder.h"

namespace mabu {

int toolFailure(std::string_view program, const std::string& message) {
    // The precision bounds the name, because a string_view need not end in a null.
    std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(program.size()), program.data(), message.c_str());
    return 1;
}

std::optional<std::filesystem::path> toolHousehold(const CommonOptions& options, std::string_view program) {
    try {
        return findHousehold(options.household, HouseholdPlaces::fromProcess());
    } catch (const HouseholdError& e) {
        toolFailure(program, e.what());
        return std::nullopt;
    }
}

}  // namespace mabu
