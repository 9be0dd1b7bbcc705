/*
 * Keeps the commands that file-scope TCliCommandRegistration objects add to one shared store.
 * CliCommands lists them sorted by Order for the usage text, and FindCliCommand looks one up by
 * name. Both only read the store, so a command is visible only after its registration object has
 * been built.
 */
#include "tools/kv8cli/CliCommandRegistry.h"

#include <algorithm>
#include <deque>

namespace {

// A function-local store, so registrations from other files' static objects find it built.
std::deque<TCliCommand> &Store()
{
    // A deque never moves existing elements on push_back, so the pointers CliCommands and
    // FindCliCommand hand out stay valid after later registrations.
    static std::deque<TCliCommand> commands;
    return commands;
}

} // namespace

TCliCommandRegistration::TCliCommandRegistration(TCliCommand command)
{
    Store().push_back(std::move(command));
}

std::vector<const TCliCommand *> CliCommands()
{
    std::vector<const TCliCommand *> list;
    for (const TCliCommand &command : Store())
        list.push_back(&command);
    // A stable sort, so commands with equal Order keep the order in which they were stored.
    std::stable_sort(list.begin(), list.end(),
                     [](const TCliCommand *a, const TCliCommand *b) { return a->Order < b->Order; });
    return list;
}

const TCliCommand *FindCliCommand(const QString &name)
{
    // When two commands share a name, the first one stored is returned.
    for (const TCliCommand &command : Store())
        if (command.Name == name)
            return &command;
    return nullptr;
}
