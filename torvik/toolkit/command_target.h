// command_target.h - command routing over numeric command ids.
//
// A CommandTarget is one link of the routing chain (active view, document,
// document window, main frame, application). A command goes to the first
// link that has a handler for it; its enable and check state comes from the
// first link that has an update rule or a handler for it. A link that has a
// handler but no rule leaves the command enabled; a command no link knows is
// disabled.
//
// CommandMap lets a class declare its handlers and rules as one table of
// member functions, in the manner of a message map.
#pragma once

#include <optional>
#include <unordered_map>

// The state an update rule fills for one command.
struct CmdUI {
    int id = 0;
    bool enabled = true;
    std::optional<bool> checked;  // set: the command shows a check mark

    void enable(bool on) { enabled = on; }
    void setCheck(bool on) { checked = on; }
};

class CommandTarget {
  public:
    virtual ~CommandTarget() = default;
    // Runs the command; false when this link has no handler for it.
    virtual bool executeCommand(int id) = 0;
    // Fills ui; false when this link has neither a rule nor a handler.
    virtual bool updateCommand(CmdUI& ui) = 0;
};

template <class T>
class CommandMap {
  public:
    using Handler = void (T::*)();
    using Rule = void (T::*)(CmdUI&);

    CommandMap& on(int id, Handler handler, Rule rule = nullptr) {
        entries_[id] = {handler, rule};
        return *this;
    }
    // A rule without a handler of this link (the command is handled further
    // along the chain, or nowhere when the rule disables it).
    CommandMap& rule(int id, Rule rule) {
        entries_[id].rule = rule;
        return *this;
    }

    bool execute(T& target, int id) const {
        const auto found = entries_.find(id);
        if (found == entries_.end() || !found->second.handler)
            return false;
        (target.*found->second.handler)();
        return true;
    }

    bool update(T& target, CmdUI& ui) const {
        const auto found = entries_.find(ui.id);
        if (found == entries_.end())
            return false;
        if (found->second.rule)
            (target.*found->second.rule)(ui);
        return true;
    }

  private:
    struct Entry {
        Handler handler = nullptr;
        Rule rule = nullptr;
    };
    std::unordered_map<int, Entry> entries_;
};

// A view is the first link of the chain; its document is the second.
class ViewTarget : public CommandTarget {
  public:
    // The view's document, or nullptr.
    virtual CommandTarget* documentTarget() = 0;
};
