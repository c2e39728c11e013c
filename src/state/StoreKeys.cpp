/*
 * Joins an animal's key stem and a level number into one PrefStore key: animal 2, level 3 gives
 * "Wolflevel3".
 */
#include "state/StoreKeys.h"

#include <cassert>

namespace hunt::keys {

std::string animalLevel(int animal, int level) {
    assert(animal >= 0 && animal < int(kAnimalLevelStems.size()) &&
           "keys::animalLevel: animal must be 0 (stag) to 5 (duck)");
    assert(level >= 1 && level <= kAnimalLevels && "keys::animalLevel: level must be 1 to 8");
    // Where asserts are compiled out, a bad animal reads as stag; the level passes unchecked.
    if (animal < 0 || animal >= int(kAnimalLevelStems.size())) animal = 0;
    return kAnimalLevelStems[std::size_t(animal)] + std::to_string(level);
}

}  // namespace hunt::keys
