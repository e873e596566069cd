/*
 * Creates the layers a room lists, in list order, and adds them to it. A row's slot points to one
 * of the room's own member pointers, and the type of that pointer selects the build overload,
 * which makes the layer and stores it in the member.
 */
#include "common/RoomLayers.h"

#include "pet/Common_DirtView.h"
#include "pet/HUDLayer.h"
#include "pet/HintAnimation.h"
#include "pet/ParticleSetup.h"
#include "pet/UILayer.h"

namespace {

template <class T>
T* initialised(T* layer)
{
    layer->init();
    layer->autorelease();
    return layer;
}

Node* build(UILayer** member)
{
    return *member = UILayer::create();
}

Node* build(HUDLayer** member)
{
    HUDLayer* cat = initialised(new HUDLayer());
    *member = cat;
    return cat;
}

Node* build(Common_DirtView** member)
{
    return *member = Common_DirtView::create();
}

Node* build(HintAnimation** member)
{
    return *member = initialised(new HintAnimation());
}

Node* build(ParticleSetup** member)
{
    return *member = ParticleSetup::create();
}

} // namespace

void AddSharedLayers(Layer* room, std::initializer_list<SharedLayerRow> rows)
{
    for (const SharedLayerRow& row : rows) {
        Node* layer = std::visit([](auto member) { return build(member); }, row.slot);
        // Tests whether a z was given, so a given 0 still counts as one.
        if (row.z)
            room->addChild(layer, *row.z);
        else
            room->addChild(layer);
        // setDressup runs last, when the layer is already stored in the room's member and added to
        // the room.
        if (auto* cat = std::get_if<HUDLayer**>(&row.slot))
            (**cat)->setDressup();
    }
}
