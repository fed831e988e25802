// The names the pages carry on their tabs (the filter and the names themselves are tested with the
// configuration model, in tests/config/show_filter_test.cpp).
#include "page_fixture.h"

namespace {

class PageNamesTest : public PageTest {
};

} // namespace

// With all entries shown and aliases on, the pages of nodes the show list does not name carry their
// tree names on their tabs and rows, never empty labels.
TEST_F(PageNamesTest, AllEntriesViewNamesUnlistedNodesByTheirTreeNames)
{
    BuildFixtureTree();
    WriteShowList(kFixtureShowList);
    m_frame->m_view.majorOnly = false;
    m_frame->m_view.aliasNames = true;
    m_frame->BuildPages();
    std::vector<std::string> tabs;
    for (size_t i = 0; i < m_frame->m_notebook->GetPageCount(); i++)
        tabs.push_back(Text_FromWx(m_frame->m_notebook->GetPageText(i)));
    EXPECT_EQ((std::vector<std::string>{ "Voice Protocol", "LAN", "TONE", "MISC" }), tabs);
}
