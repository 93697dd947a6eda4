/*
 * Adds the tree icons in index order, so list positions match TreeIcon values.
 */
#include "app/TreeIcons.h"

#include "platform/Graphics.h"

namespace vorn {

void AddTreeIcons(TImageList& images)
{
    for (int i = 0; i < kTreeIconCount; ++i)
        images.Add(TreeIconData(i));
}

} // namespace vorn
