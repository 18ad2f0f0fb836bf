#pragma once

// The class factory of PlovikProperties that DllGetClassObject hands out.

#include "platform/Component.h"

namespace scrivala {

class PlovikPropertiesFactory final : public ClassFactory {
public:
    PlovikPropertiesFactory();

    HResult QueryInterface(const Guid& iid, void** object) override;
    uint32_t AddRef() override;
    uint32_t Release() override;

    HResult CreateInstance(const Guid& iid, void** object) override;
    HResult LockServer(bool lock) override;

private:
    ~PlovikPropertiesFactory();

    uint32_t mRefs = 0;
};

} // namespace scrivala
