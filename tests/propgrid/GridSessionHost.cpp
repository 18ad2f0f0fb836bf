// A program of the tests: it creates the property grid the way the editor does,
// by its ProgID from the library lying beside it, shows an object with one row
// in it and says whether that worked. Tests copy it and the library into a
// folder of their own and run it as another user or with another home, which a
// test process with Qt running cannot do in itself.
//
//   GridSessionHost EXCHANGE_FILE    prints "created" and exits 0, or prints the
//                                    editor's message and exits 1

#include "platform/ComError.h"
#include "platform/ControlContainer.h"
#include "platform/MemoryPropertyBag.h"
#include "platform/PlovikPropertiesTypeLib.h"

#include <QApplication>

#include <cstdint>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    using namespace scrivala;
    QApplication app(argc, argv);
    if (argc != 2) {
        std::cout << "usage: GridSessionHost EXCHANGE_FILE\n";
        return 2;
    }
    const std::string ini = argv[1];
    ControlContainer container;
    try {
        const MemoryPropertyBag saved;
        container.Create(kPlovikPropertiesProgId, &saved);
        const AutomationObject& grid = container.Object();
        grid.Call(dispidResetProps);
        grid.Call(dispidSetINI, {ini, std::string("CreateObject"), std::string("7")});
        grid.Call(dispidLoadData,
            {std::string("Range"), int16_t{0}, std::string("30"), int16_t{0}, int16_t{ptText}});
        grid.Call(dispidUpdateProps);
        container.show();
        QApplication::processEvents();
    } catch (const ComError& error) {
        std::cout << "The property grid could not be created: " << error.what() << "\n";
        return 1;
    }
    std::cout << "created\n";
    return 0;
}
