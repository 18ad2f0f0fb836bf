#pragma once

// A window that carries one control of a component library, as a form carries
// a control: it creates the control by its ProgID, embeds the control's window
// to fill itself, gives the control its persisted properties (or lets it take
// its defaults) and is the control's site. The program calls the control's
// members through Object().

#include "platform/AutomationObject.h"
#include "platform/ComPtr.h"
#include "platform/Component.h"
#include "platform/ComponentLoader.h"
#include "platform/MemoryPropertyBag.h"

#include <QWidget>

#include <string_view>

namespace scrivala {

class ControlContainer : public QWidget, private ControlSite {
    Q_OBJECT

public:
    explicit ControlContainer(QWidget* parent = nullptr);
    ~ControlContainer() override;

    // Creates the control and embeds its window, replacing any earlier control.
    // With `saved` the control reads its properties from it, else it takes its
    // defaults. Throws ComError when the control cannot be created.
    void Create(std::string_view progId, const MemoryPropertyBag* saved = nullptr,
                const ComponentLoader& loader = ComponentLoader());
    // Releases the control and unloads its library when nothing else uses it.
    void Destroy();

    const AutomationObject& Object() const { return mObject; }
    QWidget* ControlWindow() const;

    // The control's persisted properties as they are now.
    MemoryPropertyBag SaveProperties();
    // A persisted property changed since the control was created or last saved.
    bool PropertiesChanged() const { return mPropertiesChanged; }

    // The dialogs the control shows; null for the platform's own.
    void SetDialogs(DialogProvider* dialogs) { mDialogs = dialogs; }

private:
    void OnPropertyChanged(std::string_view name) override;
    DialogProvider* Dialogs() override { return mDialogs; }

    AutomationObject mObject;
    ComPtr<Control> mControl;
    DialogProvider* mDialogs = nullptr;
    bool mPropertiesChanged = false;
};

} // namespace scrivala
