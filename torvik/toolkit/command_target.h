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
// member functions, in the manner of a message map. A derived class's map can
// fall back to its base class's map: it replaces the entries it names and
// inherits the rest.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>

// The state an update rule fills for one command.
struct CmdUI {
    int id = 0;
    bool enabled = true;
    std::optional<bool> checked;     // set: the command shows a check mark
    std::optional<std::string> text;  // set: the command's item or pane shows this text

    void enable(bool on) { enabled = on; }
    void setCheck(bool on) { checked = on; }
    void setText(std::string value) { text = std::move(value); }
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
    // A rule without a handler of this link (the command is handled by the
    // base class's map, further along the chain, or nowhere when the rule
    // disables it).
    CommandMap& rule(int id, Rule rule) {
        entries_[id].rule = rule;
        return *this;
    }

    // Falls back to base, the map of a base class of T, for every command
    // this map has no handler (execute) or no rule and no handler (update)
    // for. base must outlive this map (maps are function-local statics).
    template <class B>
    CommandMap& inherit(const CommandMap<B>& base) {
        static_assert(std::is_base_of_v<B, T>, "a map inherits only from a base class's map");
        baseExecute_ = [&base](T& target, int id) { return base.execute(target, id); };
        baseUpdate_ = [&base](T& target, CmdUI& ui) { return base.update(target, ui); };
        return *this;
    }

    bool execute(T& target, int id) const {
        const auto found = entries_.find(id);
        if (found != entries_.end() && found->second.handler) {
            (target.*found->second.handler)();
            return true;
        }
        return baseExecute_ && baseExecute_(target, id);
    }

    bool update(T& target, CmdUI& ui) const {
        const auto found = entries_.find(ui.id);
        if (found != entries_.end() && (found->second.rule || found->second.handler)) {
            if (found->second.rule)
                (target.*found->second.rule)(ui);
            return true;
        }
        return baseUpdate_ && baseUpdate_(target, ui);
    }

  private:
    struct Entry {
        Handler handler = nullptr;
        Rule rule = nullptr;
    };
    std::unordered_map<int, Entry> entries_;
    std::function<bool(T&, int)> baseExecute_;
    std::function<bool(T&, CmdUI&)> baseUpdate_;
};

// A view is the first link of the chain; its document is the second.
class ViewTarget : public CommandTarget {
  public:
    // The view's document, or nullptr.
    virtual CommandTarget* documentTarget() = 0;
};
