/*
 * Checks that the household folder is a direct child of an absolute documents folder and has
 * exactly its Japanese name; each result is asserted before it is read.
 */
#include "platform/win32/documents_folder.h"

#include <gtest/gtest.h>

namespace mabu::win32 {
namespace {

TEST(DocumentsFolder, TheHouseholdIsNamedInJapaneseInsideDocuments) {
    const auto documents = documentsFolder();
    ASSERT_TRUE(documents);
    EXPECT_TRUE(documents->is_absolute()) << documents->wstring();
    const auto household = documentsHousehold();
    ASSERT_TRUE(household);
    EXPECT_EQ(household->parent_path(), *documents);
    EXPECT_EQ(household->filename().wstring(), L"まねきのはこ");
}

}  // namespace
}  // namespace mabu::win32
