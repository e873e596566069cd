/*
 * Builds menu items and the layer that turns one finger's touch into a selected item and a
 * callback. The menu's listener forwards touches to the onTouch methods, which use getItemForTouch
 * to find the item and setSelectedItem to hold it. A press moves the menu from WAITING to
 * TRACKING_TOUCH, and lifting, cancelling, removing the selected item or leaving the running tree
 * brings it back. Item classes change their look in selected, unselected and setEnabled, and those
 * overrides read _selected and _enabled, so the order in which the base method runs matters.
 */
#include "platform/menu.h"

#include "platform/director.h"
#include "platform/event.h"
#include "platform/label.h"

namespace lumen {

namespace {

// Accepts null so that callers can pass an image slot that was not filled.
void setShown(Node* node, bool shown)
{
    if (node)
        node->setVisible(shown);
}

} // namespace

// ---- MenuItem -----------------------------------------------------------------

MenuItem* MenuItem::create() { return create(nullptr); }

MenuItem* MenuItem::create(const ccMenuCallback& callback)
{
    // The nothrow form yields null when memory runs out, so the test of item must come before the
    // init call.
    auto* item = new (std::nothrow) MenuItem();
    return finishCreate(item, item && item->initWithCallback(callback));
}

bool MenuItem::initWithCallback(const ccMenuCallback& callback)
{
    if (!Node::init())
        return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    _callback = callback;
    _enabled = true;
    _selected = false;
    return true;
}

void MenuItem::activate()
{
    // A disabled item and an item without a callback both end here quietly.
    if (!_enabled || !_callback)
        return;
    RefPtr<MenuItem> keepAlive(this); // the callback may remove the item
    // A copy is called because the callback may itself use setCallback, which would otherwise
    // replace the function object while it is running.
    ccMenuCallback callback = _callback;
    callback(this);
}

// ---- MenuItemSprite -----------------------------------------------------------

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, const ccMenuCallback& callback)
{
    return create(normal, selected, nullptr, callback);
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, const ccMenuCallback& callback)
{
    auto* item = new (std::nothrow) MenuItemSprite();
    return finishCreate(item, item && item->initWithNormalSprite(normal, selected, disabled, callback));
}

bool MenuItemSprite::initWithNormalSprite(Node* normal, Node* selected, Node* disabled,
                                          const ccMenuCallback& callback)
{
    if (!MenuItem::initWithCallback(callback))
        return false;
    // The setters run after the base init because each one refreshes visibility from _enabled and
    // _selected, which the base has just set.
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

// Works on whichever image member is passed by reference, so the new pointer is in place before
// visibility is worked out again. The image must have no parent yet, since Node::addChild refuses
// one that does. Null empties the slot.
void MenuItemSprite::replaceImage(Node*& slot, Node* image)
{
    // Setting the same node again must stop here, or it would be removed with cleanup and possibly
    // freed before being added back.
    if (image == slot)
        return;
    if (slot)
        removeChild(slot, true);
    slot = image;
    if (image) {
        addChild(image);
        // With the lower-left anchor at the origin the image covers the item's content box exactly
        // when their sizes match.
        image->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        image->setPosition(Vec2::ZERO);
    }
    updateImagesVisibility();
}

void MenuItemSprite::setNormalImage(Node* image)
{
    replaceImage(_normalImage, image);
    // The content size feeds getBoundingBox, so the normal image also decides the touch area, even
    // while another image is showing. Without a normal image the area is empty.
    setContentSize(_normalImage ? _normalImage->getContentSize() : Size::ZERO);
}

void MenuItemSprite::setSelectedImage(Node* image) { replaceImage(_selectedImage, image); }

void MenuItemSprite::setDisabledImage(Node* image) { replaceImage(_disabledImage, image); }

Node* MenuItemSprite::getShownImage() const
{
    // The disabled state is tested first and the selected look requires _enabled, so a disabled
    // item without its own image falls back to the normal one even if _selected is still set.
    if (!_enabled && _disabledImage)
        return _disabledImage;
    if (_enabled && _selected && _selectedImage)
        return _selectedImage;
    return _normalImage;
}

void MenuItemSprite::updateImagesVisibility()
{
    Node* shown = getShownImage();
    setShown(_normalImage, _normalImage == shown);
    setShown(_selectedImage, _selectedImage == shown);
    setShown(_disabledImage, _disabledImage == shown);
}

void MenuItemSprite::selected()
{
    // The flag has to change before the refresh, because getShownImage reads it.
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected()
{
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled)
{
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

void MenuItemSprite::setOpacity(uint8_t opacity)
{
    MenuItem::setOpacity(opacity);
    // Node::setOpacity stores the value on the item alone, so it is handed on to the images here,
    // including the hidden ones, which then look right when their turn comes.
    for (Node* image : {_normalImage, _selectedImage, _disabledImage})
        if (image)
            image->setOpacity(opacity);
}

void MenuItemSprite::setColor(const Color3B& color)
{
    MenuItem::setColor(color);
    for (Node* image : {_normalImage, _selectedImage, _disabledImage})
        if (image)
            image->setColor(color);
}

// ---- MenuItemImage ------------------------------------------------------------

MenuItemImage* MenuItemImage::create()
{
    auto* item = new (std::nothrow) MenuItemImage();
    return finishCreate(item, item && item->initWithNormalImage("", "", "", nullptr));
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     const ccMenuCallback& callback)
{
    return create(normalImage, selectedImage, "", callback);
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     const std::string& disabledImage, const ccMenuCallback& callback)
{
    auto* item = new (std::nothrow) MenuItemImage();
    return finishCreate(item, item && item->initWithNormalImage(normalImage, selectedImage, disabledImage, callback));
}

bool MenuItemImage::initWithNormalImage(const std::string& normalImage, const std::string& selectedImage,
                                        const std::string& disabledImage, const ccMenuCallback& callback)
{
    // An empty file name becomes a null node, which leaves that slot unfilled.
    auto spriteFor = [](const std::string& file) -> Node* { return file.empty() ? nullptr : Sprite::create(file); };
    return initWithNormalSprite(spriteFor(normalImage), spriteFor(selectedImage), spriteFor(disabledImage),
                                callback);
}

// Going through setNormalImage also updates the item's content size to the new picture.
void MenuItemImage::setNormalImageFile(const std::string& file) { setNormalImage(Sprite::create(file)); }

void MenuItemImage::setSelectedImageFile(const std::string& file) { setSelectedImage(Sprite::create(file)); }

void MenuItemImage::setDisabledImageFile(const std::string& file) { setDisabledImage(Sprite::create(file)); }

// ---- MenuItemLabel ------------------------------------------------------------

MenuItemLabel* MenuItemLabel::create(Node* label, const ccMenuCallback& callback)
{
    auto* item = new (std::nothrow) MenuItemLabel();
    return finishCreate(item, item && item->initWithLabel(label, callback));
}

bool MenuItemLabel::initWithLabel(Node* label, const ccMenuCallback& callback)
{
    if (!MenuItem::initWithCallback(callback))
        return false;
    _originalScale = 1;
    setLabel(label);
    return true;
}

void MenuItemLabel::setLabel(Node* label)
{
    if (label == _label)
        return;
    if (_label)
        removeChild(_label, true);
    _label = label;
    if (_label) {
        addChild(_label);
        _label->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        _label->setPosition(Vec2::ZERO);
        // Remembers the new label's own colour, which setEnabled puts back when the item is
        // enabled again.
        _colorBackup = _label->getColor();
    }
    setContentSize(_label ? _label->getContentSize() : Size::ZERO);
}

void MenuItemLabel::setString(const std::string& text)
{
    if (auto* label = dynamic_cast<Label*>(_label)) {
        label->setString(text);
        // New text can change the label's size, and the item's touch area has to follow. A node
        // that is not a Label is left as it is.
        setContentSize(label->getContentSize());
    }
}

void MenuItemLabel::selected()
{
    if (!_enabled)
        return;
    // The scale is saved on the first call of a press alone. Starting from 1, a repeated call
    // would otherwise save 1.2 and grow the item to 1.44.
    if (!_selected)
        _originalScale = getScale();
    MenuItem::selected();
    setScale(_originalScale * 1.2f);
}

void MenuItemLabel::unselected()
{
    if (!_enabled)
        return;
    // The saved scale is restored only after a press, so a scale set on an unpressed item is kept.
    // The test must precede the base call, which clears _selected.
    if (_selected)
        setScale(_originalScale);
    MenuItem::unselected();
}

void MenuItemLabel::setEnabled(bool enabled)
{
    // Without this return a second disable would save the disabled colour as the backup, and
    // enabling could no longer bring back the real one.
    if (enabled == _enabled)
        return;
    if (_label) {
        if (!enabled) {
            _colorBackup = _label->getColor();
            _label->setColor(_disabledColor);
        } else {
            _label->setColor(_colorBackup);
        }
    }
    MenuItem::setEnabled(enabled);
}

// ---- Menu ---------------------------------------------------------------------

Menu* Menu::create() { return createWithArray({}); }

Menu* Menu::createWithItem(MenuItem* item) { return createWithArray({item}); }

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items)
{
    auto* menu = new (std::nothrow) Menu();
    return finishCreate(menu, menu && menu->initWithArray(items));
}

bool Menu::init() { return initWithArray({}); }

bool Menu::initWithArray(const std::vector<MenuItem*>& items)
{
    // The base is called by its qualified name. Menu::init itself leads here, so a virtual call
    // would recurse.
    if (!Layer::init())
        return false;
    _enabled = true;
    _state = State::WAITING;
    Size win = Director::getInstance()->getWinSize();
    // An 800 by 600 window puts the menu's origin at (400, 300).
    setPosition(Vec2(win.width / 2, win.height / 2));
    int z = 0;
    // Null entries are skipped without using up a z value. Later items get a higher z, so they lie
    // in front and win the hit test where items overlap.
    for (MenuItem* item : items)
        if (item)
            addChild(item, z++);

    _touchListener = EventListenerTouchOneByOne::create();
    // The menu stores a raw pointer and therefore holds its own reference, given back in the
    // destructor. The handlers capture this, which is why the destructor also takes the listener
    // out of the dispatcher.
    _touchListener->retain();
    _touchListener->setSwallowTouches(true);
    _touchListener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    _touchListener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    _touchListener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    _touchListener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(_touchListener, this);
    return true;
}

Menu::~Menu()
{
    if (_selectedItem)
        _selectedItem->release();
    if (_touchListener) {
        // After a director reset the old dispatcher is gone with its listeners.
        if (_eventDispatcher && _eventDispatcher == Director::getInstance()->getEventDispatcher())
            _eventDispatcher->removeEventListener(_touchListener);
        _touchListener->release();
    }
}

void Menu::setSelectedItem(MenuItem* item)
{
    if (item == _selectedItem)
        return;
    // Retaining first means that freeing the old item cannot take the new one with it.
    if (item)
        item->retain();
    if (_selectedItem)
        _selectedItem->release();
    _selectedItem = item;
}

MenuItem* Menu::getItemForTouch(Touch* touch) const
{
    Vec2 point = convertToNodeSpace(touch->getLocation());
    const auto& children = getChildren();
    // getChildren is sorted back to front, so walking it in reverse meets the front-most item
    // first. Children that are not menu items are passed over.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->isVisible() && item->isEnabled() && item->getBoundingBox().containsPoint(point))
            return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch, Event*)
{
    if (_state != State::WAITING || !_visible || !_enabled)
        return false;
    // A visible menu inside a hidden ancestor is not drawn, so it must not claim touches either.
    for (Node* ancestor = _parent; ancestor; ancestor = ancestor->getParent())
        if (!ancestor->isVisible())
            return false;
    MenuItem* item = getItemForTouch(touch);
    if (!item)
        return false;
    setSelectedItem(item);
    item->selected();
    _state = State::TRACKING_TOUCH;
    return true;
}

void Menu::onTouchMoved(Touch* touch, Event*)
{
    if (_state != State::TRACKING_TOUCH)
        return;
    MenuItem* item = getItemForTouch(touch);
    // Both are null while the finger stays off the items. Tracking goes on in that case, so
    // sliding back onto an item selects it again.
    if (item == _selectedItem)
        return;
    if (_selectedItem)
        _selectedItem->unselected();
    setSelectedItem(item);
    if (item)
        item->selected();
}

void Menu::onTouchEnded(Touch* touch, Event*)
{
    if (_state != State::TRACKING_TOUCH)
        return;
    RefPtr<Menu> keepAlive(this); // the callback may remove the menu
    RefPtr<MenuItem> item(_selectedItem);
    // Selection and state are reset before the callback runs, so a callback that removes the item
    // or menu finds no press in progress. The local reference keeps the item alive after this
    // release.
    setSelectedItem(nullptr);
    _state = State::WAITING;
    if (!item)
        return;
    // Tested before unselected, which may shrink the item. A label 100 wide is 120 wide while
    // pressed, so a finger 55 from its centre still counts as inside.
    bool inside = getItemForTouch(touch) == item.get();
    item->unselected();
    if (inside)
        item->activate();
}

void Menu::onTouchCancelled(Touch*, Event*)
{
    if (_state != State::TRACKING_TOUCH)
        return;
    if (_selectedItem)
        _selectedItem->unselected();
    setSelectedItem(nullptr);
    _state = State::WAITING;
}

void Menu::removeChild(Node* child, bool cleanup)
{
    // Node's own removal methods also arrive here through the virtual call. Ending the press now
    // makes the rest of that touch a no-op instead of keeping a detached item selected.
    if (child && child == _selectedItem) {
        _selectedItem->unselected();
        setSelectedItem(nullptr);
        _state = State::WAITING;
    }
    Layer::removeChild(child, cleanup);
}

void Menu::onExit()
{
    // Left in TRACKING_TOUCH, the menu would refuse every new touch after being entered again.
    if (_state == State::TRACKING_TOUCH) {
        if (_selectedItem)
            _selectedItem->unselected();
        setSelectedItem(nullptr);
        _state = State::WAITING;
    }
    Layer::onExit();
}

void Menu::alignItemsVerticallyWithPadding(float padding)
{
    const auto& children = getChildren();
    // Starting at minus the padding cancels the extra gap the loop adds. Heights 40 and 20 with
    // padding 5 give 65, so the top is at 32.5 and the centres land at 12.5 and -22.5.
    float height = -padding;
    for (Node* child : children)
        height += child->getContentSize().height * child->getScaleY() + padding;
    float y = height / 2;
    for (Node* child : children) {
        float h = child->getContentSize().height * child->getScaleY();
        child->setPosition(Vec2(0, y - h / 2));
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontallyWithPadding(float padding)
{
    const auto& children = getChildren();
    float width = -padding;
    for (Node* child : children)
        width += child->getContentSize().width * child->getScaleX() + padding;
    // Widths 60 and 40 with padding 5 total 105, so the row starts at -52.5 and the centres land
    // at -22.5 and 32.5. Placing by centre relies on the items' middle anchor.
    float x = -width / 2;
    for (Node* child : children) {
        float w = child->getContentSize().width * child->getScaleX();
        child->setPosition(Vec2(x + w / 2, 0));
        x += w + padding;
    }
}

} // namespace lumen
