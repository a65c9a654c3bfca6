#pragma once
#include "platform/engine/Component.h"

namespace br {

template <class T> class TypeBuilder;

// Writes a line to the debug log when asked: the demonstration button's target.
class MyClass : public Component {
public:
    static void Register(TypeBuilder<MyClass>& t);
    void MyFunction();
};

// A demonstration button: each click of the button on its object calls myClass.MyFunction.
class ButtonController : public Component {
public:
    Ref<MyClass> myClass;
    static void Register(TypeBuilder<ButtonController>& t);
    void Start() override;
};

} // namespace br
