#pragma once
// Species: which kind of animal an object is, told by the species controller it carries. The
// ground animals' family table names prey, fighters and victims by these values.

namespace hunt {

class SceneObject;
class groundAnimal;

enum class Species { rabbit, fox, wolf, stag, boar, eagle };

/// True when `object` carries the controller of `species`.
bool carries(const SceneObject& object, Species species);
/// The ground-animal controller of `species` on `object`; null for none, or for the rabbit and
/// the eagle, which are not ground animals of the family.
groundAnimal* groundControllerOf(const SceneObject& object, Species species);

}  // namespace hunt
