// SPDX-License-Identifier: GPL-3.0-or-later
// Windows has no session bus for Qt to reach for, and no runtime directory to make: nothing to
// keep Qt from.
#include "ui/application/session_without_bus.h"

namespace vorbel {

SessionWithoutBus::SessionWithoutBus() = default;

SessionWithoutBus::~SessionWithoutBus() = default;

void SessionWithoutBus::started() {}

} // namespace vorbel
