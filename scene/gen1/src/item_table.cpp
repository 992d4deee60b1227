// The item type table: every item type the C interface can create and reach.
#include <iterator>

#include "schema.h"

namespace ZQR_CORE {

extern const zqItemTypeRow kNodeType;
extern const zqItemTypeRow kObjectType;
extern const zqItemTypeRow kSceneType;

extern const zqItemTypeRow* const zqItemTypeTable[] = {
    &kNodeType,
    &kObjectType,
    &kSceneType,
};
extern const size_t zqItemTypeCount = std::size(zqItemTypeTable);

}  // namespace ZQR_CORE
