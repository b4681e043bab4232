#include "attribute_scan.h"

#include <algorithm>

namespace vorbel {

bool AttributeScan::acceptBlockAt(const Byte* bytes) {
    for (std::size_t index = 0; index < AttributeCount; ++index) {
        const auto value = bytes[attributeOffset(index)];
        if (value < LowestAttribute || value > HighestAttribute)
            return false;
        m_values[index] = value;
    }
    return true;
}

std::optional<std::size_t> AttributeScan::operator()(ByteRun chunk, std::size_t first,
                                                     std::size_t last) {
    const Byte* data = chunk.data();
    std::size_t i = first;
    while (!m_markerFound) {
        const auto* candidate = std::find(data + i, data + last, MarkerFirst);
        if (candidate == data + last)
            return std::nullopt;
        i = static_cast<std::size_t>(candidate - data);
        // The reach keeps i + 1 inside the chunk.
        m_markerFound = data[i + 1] == MarkerSecond;
        if (!m_markerFound)
            ++i;
    }
    for (; i < last; ++i)
        if (acceptBlockAt(data + i))
            return i;
    return std::nullopt;
}

} // namespace vorbel
