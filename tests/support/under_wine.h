#pragma once
// Whether the tests run under Wine rather than on Windows itself.

namespace mabu::test {

bool underWine();

}  // namespace mabu::test
