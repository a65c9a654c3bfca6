#pragma once
#include <string>

#include "platform/engine/FieldCodec.h"

namespace br {

class World;

// Finds objects the way scenario files name them, among the loaded scene and the persistent
// objects, inactive ones included, first match in scene order:
//   "Root/Child"        names from a root object down
//   "#id"               the object with that id in the scene data
//   "@Type" / "@Type[2]"  the object of the first (third) component of that type, objects active
//                       in the hierarchy first, then inactive ones, each in scene order
//   "@Type.field" / "@Type.field[1]"  the object that reference field (or list entry) points at
//   any of these followed by "/Name/..." to go further down.
class ObjectPath : public RefResolver {
public:
    explicit ObjectPath(World& world) : world_(world) {}
    GameObject* ResolveObject(const std::string& path, std::string& error) override;
    // The n-th component of a type in the order above; null when there are fewer.
    Component* NthComponent(const TypeInfo& type, int n) const;

private:
    World& world_;
};

} // namespace br
