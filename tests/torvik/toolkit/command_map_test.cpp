// Command routing along a chain of targets: the first handler wins, a rule
// without a handler, unknown and disabled commands, and a derived class's
// map that replaces some entries of its base class's map and inherits the
// rest.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_router.h"

namespace {

// A base link: command 1 (enabled while `on`), 2 (no rule), 3 (rule only,
// always disabled).
class Base : public CommandTarget {
  public:
    bool executeCommand(int id) override { return map().execute(*this, id); }
    bool updateCommand(CmdUI& ui) override { return map().update(*this, ui); }

    std::string log;
    bool on = true;

  protected:
    static const CommandMap<Base>& map() {
        static const CommandMap<Base> m = [] {
            CommandMap<Base> built;
            built.on(1, &Base::one, &Base::ruleOne).on(2, &Base::two).rule(3, &Base::never);
            return built;
        }();
        return m;
    }
    void one() { log += "base1 "; }
    void two() { log += "base2 "; }
    void ruleOne(CmdUI& ui) {
        ui.enable(on);
        ui.setText("one");
    }
    void never(CmdUI& ui) { ui.enable(false); }
};

// Replaces the rule of 1 (keeping the base's handler), the handler of 2,
// and adds 4.
class Derived : public Base {
  public:
    bool executeCommand(int id) override { return map().execute(*this, id); }
    bool updateCommand(CmdUI& ui) override { return map().update(*this, ui); }
    bool allowOne = false;

  private:
    static const CommandMap<Derived>& map() {
        static const CommandMap<Derived> m = [] {
            CommandMap<Derived> built;
            built.inherit(Base::map())
                .rule(1, &Derived::ruleOne)
                .on(2, &Derived::two)
                .on(4, &Derived::four);
            return built;
        }();
        return m;
    }
    void ruleOne(CmdUI& ui) { ui.enable(allowOne); }
    void two() { log += "derived2 "; }
    void four() { log += "derived4 "; }
};

TEST(CommandRouting, FirstHandlerAlongTheChainWinsAndRulesDecide) {
    Base view;
    Base frame;
    CommandRouter router([&] { return std::vector<CommandTarget*>{&view, nullptr, &frame}; });
    EXPECT_TRUE(router.execute(1));
    EXPECT_EQ(view.log, "base1 ");
    EXPECT_EQ(frame.log, "");
    EXPECT_EQ(router.query(1).text, "one");

    view.on = false;  // the view's rule refuses: nothing runs, not even further along
    EXPECT_FALSE(router.query(1).enabled);
    EXPECT_FALSE(router.execute(1));
    EXPECT_EQ(frame.log, "");

    EXPECT_TRUE(router.query(2).enabled);  // a handler without a rule is enabled
    EXPECT_FALSE(router.query(3).enabled);  // a rule without a handler
    EXPECT_FALSE(router.execute(3));
    EXPECT_FALSE(router.query(99).enabled);  // nobody knows it
    EXPECT_FALSE(router.execute(99));
}

TEST(CommandRouting, DerivedMapReplacesSomeEntriesAndInheritsTheRest) {
    Derived view;
    CommandRouter router([&] { return std::vector<CommandTarget*>{&view}; });
    EXPECT_FALSE(router.query(1).enabled);  // the derived rule replaces the base's
    EXPECT_FALSE(router.query(1).text.has_value());
    view.allowOne = true;
    EXPECT_TRUE(router.execute(1));  // with the base's handler
    EXPECT_TRUE(router.execute(2));
    EXPECT_TRUE(router.execute(4));
    EXPECT_EQ(view.log, "base1 derived2 derived4 ");
    EXPECT_FALSE(router.query(3).enabled);  // the base's rule-only entry still applies
    EXPECT_FALSE(router.query(5).enabled);
}

}  // namespace
