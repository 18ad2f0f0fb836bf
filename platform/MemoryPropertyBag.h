#pragma once

// A container's store of a control's persisted properties, held in memory; the
// container writes it to its own settings as it sees fit.

#include "platform/Component.h"

#include <map>
#include <string>

namespace scrivala {

class MemoryPropertyBag final : public PropertyBag {
public:
    bool Read(std::string_view name, Variant& value) override
    {
        const auto it = mValues.find(name);
        if (it == mValues.end())
            return false;
        value = it->second;
        return true;
    }

    void Write(std::string_view name, const Variant& value) override { mValues[std::string(name)] = value.Value(); }

    const std::map<std::string, Variant, std::less<>>& Values() const { return mValues; }

private:
    std::map<std::string, Variant, std::less<>> mValues;
};

} // namespace scrivala
