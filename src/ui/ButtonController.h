#pragma once
#include "platform/engine/Component.h"

namespace br {

template <class T> class TypeBuilder;

// Writes a line to the debug log when asked: the demonstration button's target.
class MyClass : public Component {
public:
    // Lists the methods bindings call.
    static void Register(TypeBuilder<MyClass>& t);
    // Logs "MyFunction called!".
    void MyFunction();
};

// A demonstration button: each click of the button on its object calls myClass.MyFunction.
class ButtonController : public Component {
public:
    // The component each click calls.
    Ref<MyClass> myClass;
    // Lists the fields scene data sets.
    static void Register(TypeBuilder<ButtonController>& t);
    // Listens to the clicks of the button on its own object.
    void Start() override;
};

} // namespace br
