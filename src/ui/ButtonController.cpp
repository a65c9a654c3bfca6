/*
 * Wires a button's clicks to a method that writes a log line. Start adds the listener, and without
 * a Button on the object it does nothing.
 */
#include "ui/ButtonController.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/ui/Button.h"

namespace br {

void MyClass::Register(TypeBuilder<MyClass>& t) {
    t.Method("MyFunction", &MyClass::MyFunction);
}

void MyClass::MyFunction() {
    Log::Info("MyFunction called!");
}

void ButtonController::Register(TypeBuilder<ButtonController>& t) {
    t.Field("myClass", &ButtonController::myClass);
}

void ButtonController::Start() {
    Ref<ButtonController> self(this);
    if (auto* b = gameObject().GetComponent<Button>())
        b->onClick.AddListener([self] {
            // The listener may outlive this component, so the reference is tested before myClass
            // is read.
            if (self) self->myClass.Call(&MyClass::MyFunction);
        });
}

} // namespace br
