#pragma once

#include "common/Dialogs.h"

#include <functional>

// Replies for the scripted dialog layer.
inline zuva::ScriptedDialogs::Reply choose(const QString &path)
{
    zuva::ScriptedDialogs::Reply r;
    r.path = path;
    return r;
}

inline zuva::ScriptedDialogs::Reply answer(const QString &title, zuva::Answer a)
{
    zuva::ScriptedDialogs::Reply r;
    r.title = title;
    r.answer = a;
    return r;
}

// Runs the modal window whose objectName is `name`; the function's result is exec()'s.
inline zuva::ScriptedDialogs::Reply runWindow(const QString &name,
                                              std::function<int(QDialog &)> run)
{
    zuva::ScriptedDialogs::Reply r;
    r.title = name;
    r.run = std::move(run);
    return r;
}
