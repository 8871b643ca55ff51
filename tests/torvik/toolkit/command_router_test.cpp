// command_router_test.cpp - routing along a chain of command targets, without
// a GUI: which link runs a command and which one decides its state.
#include "command_router.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Each command stands for one way the two links of the chain treat it.
constexpr int kBothHandle = 100;   // both links have a handler
constexpr int kFrontRules = 200;   // front: a rule only; back: the handler
constexpr int kFrontGreys = 300;   // front: a rule that disables; back: the handler
constexpr int kNobodyKnows = 400;  // in no table

// One link: a table of handlers and rules; records what it ran.
class Link : public CommandTarget {
  public:
    explicit Link(const CommandMap<Link>& map) : map_(map) {}
    bool executeCommand(int id) override { return map_.execute(*this, id); }
    bool updateCommand(CmdUI& ui) override { return map_.update(*this, ui); }

    void onBoth() { ran.push_back(kBothHandle); }
    void onRules() { ran.push_back(kFrontRules); }
    void onGreys() { ran.push_back(kFrontGreys); }
    void checkIt(CmdUI& ui) { ui.setCheck(true); }
    void greyIt(CmdUI& ui) { ui.enable(false); }

    std::vector<int> ran;

  private:
    const CommandMap<Link>& map_;
};

class CommandRouterTest : public ::testing::Test {
  protected:
    static CommandMap<Link> frontMap() {
        CommandMap<Link> m;
        m.on(kBothHandle, &Link::onBoth)
            .rule(kFrontRules, &Link::checkIt)
            .rule(kFrontGreys, &Link::greyIt);
        return m;
    }
    static CommandMap<Link> backMap() {
        CommandMap<Link> m;
        m.on(kBothHandle, &Link::onBoth)
            .on(kFrontRules, &Link::onRules)
            .on(kFrontGreys, &Link::onGreys);
        return m;
    }

    const CommandMap<Link> frontTable = frontMap();
    const CommandMap<Link> backTable = backMap();
    Link front{frontTable};
    Link back{backTable};
    // A missing link (no active view) is passed over.
    CommandRouter router{[this] { return std::vector<CommandTarget*>{&front, nullptr, &back}; }};
};

TEST_F(CommandRouterTest, TheFirstLinkWithAHandlerRunsTheCommand) {
    EXPECT_TRUE(router.query(kBothHandle).enabled);
    EXPECT_FALSE(router.query(kBothHandle).checked.has_value());
    EXPECT_TRUE(router.execute(kBothHandle));
    EXPECT_EQ(front.ran, std::vector<int>{kBothHandle});
    EXPECT_TRUE(back.ran.empty());
}

TEST_F(CommandRouterTest, ARuleWithoutAHandlerSetsTheStateAndTheNextHandlerRuns) {
    const CmdUI ui = router.query(kFrontRules);
    EXPECT_TRUE(ui.enabled);
    EXPECT_EQ(ui.checked, std::optional<bool>(true));
    EXPECT_TRUE(router.execute(kFrontRules));
    EXPECT_TRUE(front.ran.empty());
    EXPECT_EQ(back.ran, std::vector<int>{kFrontRules});
}

TEST_F(CommandRouterTest, ACommandNoLinkKnowsIsDisabledAndDoesNothing) {
    EXPECT_FALSE(router.query(kNobodyKnows).enabled);
    EXPECT_FALSE(router.execute(kNobodyKnows));
}

TEST_F(CommandRouterTest, ADisabledCommandIsRefusedThoughALinkHandlesIt) {
    EXPECT_FALSE(router.query(kFrontGreys).enabled);
    EXPECT_FALSE(router.execute(kFrontGreys));
    EXPECT_TRUE(back.ran.empty());
}

}  // namespace
