// SPDX-License-Identifier: GPL-3.0-or-later
// The watch on a save's changes on Windows: the open save keeps every other writer out, so only
// the name is looked at.
#include "change_watch.h"

namespace vorbel::native {

struct ChangeWatch::State {};

ChangeWatch::ChangeWatch() = default;
ChangeWatch::~ChangeWatch() = default;
ChangeWatch::ChangeWatch(ChangeWatch&& other) noexcept = default;
ChangeWatch& ChangeWatch::operator=(ChangeWatch&& other) noexcept = default;

ChangeWatch ChangeWatch::start(const OpenFile&, const SavePlace&, bool) {
    return {};
}

bool ChangeWatch::stillAsOpened(const OpenFile& file, const SavePlace& place,
                                bool throughLink) const {
    const auto open = identityOf(file);
    const auto named = identityAt(place, throughLink);
    return open && named && open->sameFileAs(*named) && open->names > 0;
}

} // namespace vorbel::native
