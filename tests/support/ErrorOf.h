#pragma once

#include "common/Error.h"

#include <QString>
#include <functional>

// The message an action fails with; empty when it does not fail.
inline QString errorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const zuva::Error &e) {
        return e.message();
    }
    return {};
}
