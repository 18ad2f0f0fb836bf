// Text that reaches the component layer from outside: identifiers read from the
// component registry, and text arguments converted to the types of a member's
// parameters.

#include "platform/ComError.h"
#include "platform/Guid.h"
#include "platform/Numbers.h"
#include "platform/Variant.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace scrivala;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);

    if (const auto guid = Guid::Parse(text)) {
        if (Guid::Parse(guid->ToString()) != guid)
            std::abort();
    }

    const Variant value(text);
    for (VarType type : {VarType::Bool, VarType::Int16, VarType::Int32, VarType::Float, VarType::Double}) {
        try {
            const Variant converted = value.ConvertTo(type);
            const Variant again = converted.ConvertTo(VarType::Text).ConvertTo(type);
            // Whole numbers and yes/no values read back as themselves; the decimal
            // text of a float keeps fewer digits than it may need.
            const bool exact = type != VarType::Float && type != VarType::Double;
            if (exact && again != converted)
                std::abort();
        } catch (const ComError&) {
        } catch (const OverflowError&) {
        }
    }
    return 0;
}
