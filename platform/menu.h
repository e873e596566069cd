// Menus: tappable items (images, sprites, labels) gathered in a layer that
// owns one touch listener.
//
// The menu claims a touch that begins on an enabled, visible item of an
// enabled, visible menu (hit test: the item's bounding box in the menu's
// space, front-most item first) and swallows it, so nothing beneath gets it.
// A touch that begins elsewhere is not claimed and goes on to what lies
// below. While the finger is down the item under it shows its selected look;
// moving off it unselects it (moving onto another item selects that one).
// Lifting the finger on an item unselects it and calls its callback with the
// item as sender; lifting it elsewhere calls nothing. An item without a
// callback still claims and swallows its touches.
//
// A menu is a full-window layer placed by its lower-left corner; create puts
// it at the window centre, so items positioned at (0, 0) sit in the middle.
// Menus built at (0, 0) use window coordinates for their items.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/layer.h"
#include "platform/sprite.h"

namespace lumen {

class Touch;
class Event;
class EventListenerTouchOneByOne;

using ccMenuCallback = std::function<void(Ref* sender)>;

#ifndef CC_CALLBACK_0
#define CC_CALLBACK_0(__selector__, __target__, ...) std::bind(&__selector__, __target__, ##__VA_ARGS__)
#define CC_CALLBACK_1(__selector__, __target__, ...) \
    std::bind(&__selector__, __target__, std::placeholders::_1, ##__VA_ARGS__)
#define CC_CALLBACK_2(__selector__, __target__, ...) \
    std::bind(&__selector__, __target__, std::placeholders::_1, std::placeholders::_2, ##__VA_ARGS__)
#endif

class MenuItem : public Node {
public:
    static MenuItem* create();
    static MenuItem* create(const ccMenuCallback& callback);
    bool initWithCallback(const ccMenuCallback& callback);

    // Calls the callback (with this item as sender) when enabled.
    virtual void activate();
    virtual void selected() { _selected = true; }
    virtual void unselected() { _selected = false; }
    bool isSelected() const { return _selected; }
    virtual void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    void setCallback(const ccMenuCallback& callback) { _callback = callback; }
    // The item's box in its parent's space (the menu's).
    Rect rect() const { return getBoundingBox(); }

protected:
    MenuItem() = default;
    bool _selected = false;
    bool _enabled = true;
    ccMenuCallback _callback;
};

// An item showing one of three nodes: normal, selected while pressed, and
// disabled while disabled (each falls back to the normal one when absent).
// The item's content size is the normal image's. Colour and opacity set on the
// item go to its images.
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* selected, const ccMenuCallback& callback = nullptr);
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, const ccMenuCallback& callback);
    bool initWithNormalSprite(Node* normal, Node* selected, Node* disabled, const ccMenuCallback& callback);

    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return _normalImage; }
    Node* getSelectedImage() const { return _selectedImage; }
    Node* getDisabledImage() const { return _disabledImage; }
    // The image shown now.
    Node* getShownImage() const;

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    void setOpacity(uint8_t opacity) override;
    void setColor(const Color3B& color) override;

protected:
    MenuItemSprite() = default;
    void replaceImage(Node*& slot, Node* image);
    void updateImagesVisibility();

    Node* _normalImage = nullptr;
    Node* _selectedImage = nullptr;
    Node* _disabledImage = nullptr;
};

// A sprite item made from image files.
class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create();
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const ccMenuCallback& callback = nullptr);
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const std::string& disabledImage, const ccMenuCallback& callback);
    bool initWithNormalImage(const std::string& normalImage, const std::string& selectedImage,
                             const std::string& disabledImage, const ccMenuCallback& callback);
    void setNormalImageFile(const std::string& file);
    void setSelectedImageFile(const std::string& file);
    void setDisabledImageFile(const std::string& file);

protected:
    MenuItemImage() = default;
};

// An item showing a label (or any node); pressed it grows by 20 %, disabled
// it takes the disabled colour.
class MenuItemLabel : public MenuItem {
public:
    static MenuItemLabel* create(Node* label, const ccMenuCallback& callback = nullptr);
    bool initWithLabel(Node* label, const ccMenuCallback& callback);
    void setLabel(Node* label);
    Node* getLabel() const { return _label; }
    // Sets the text when the label is a Label.
    void setString(const std::string& text);
    void setDisabledColor(const Color3B& color) { _disabledColor = color; }
    const Color3B& getDisabledColor() const { return _disabledColor; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    MenuItemLabel() = default;
    Node* _label = nullptr;
    Color3B _colorBackup = Color3B::WHITE;
    Color3B _disabledColor{126, 126, 126};
    float _originalScale = 1;
};

class Menu : public Layer {
public:
    enum class State { WAITING, TRACKING_TOUCH };
    static constexpr float DEFAULT_PADDING = 5;

    static Menu* create();
    // Items in order; a trailing nullptr (the old habit) is allowed.
    template <class... Items>
    static Menu* create(MenuItem* first, Items... rest)
    {
        std::vector<MenuItem*> items{first};
        (addIfItem(items, rest), ...);
        return createWithArray(items);
    }
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    static Menu* createWithItem(MenuItem* item);
    bool init() override;
    bool initWithArray(const std::vector<MenuItem*>& items);

    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    State getState() const { return _state; }
    MenuItem* getSelectedItem() const { return _selectedItem; }
    EventListenerTouchOneByOne* getTouchListener() const { return _touchListener; }

    // Lines the items up through the menu's origin, first item on top / left.
    void alignItemsVertically() { alignItemsVerticallyWithPadding(DEFAULT_PADDING); }
    void alignItemsVerticallyWithPadding(float padding);
    void alignItemsHorizontally() { alignItemsHorizontallyWithPadding(DEFAULT_PADDING); }
    void alignItemsHorizontallyWithPadding(float padding);

    void removeChild(Node* child, bool cleanup = true) override;
    void onExit() override;

    bool onTouchBegan(Touch* touch, Event* event);
    void onTouchMoved(Touch* touch, Event* event);
    void onTouchEnded(Touch* touch, Event* event);
    void onTouchCancelled(Touch* touch, Event* event);

protected:
    Menu() = default;
    ~Menu() override;
    // The front-most enabled, visible item under the touch, or null.
    MenuItem* getItemForTouch(Touch* touch) const;
    void setSelectedItem(MenuItem* item);
    static void addIfItem(std::vector<MenuItem*>& items, MenuItem* item)
    {
        if (item)
            items.push_back(item);
    }
    static void addIfItem(std::vector<MenuItem*>&, std::nullptr_t) {}

    bool _enabled = true;
    State _state = State::WAITING;
    MenuItem* _selectedItem = nullptr; // retained while tracking
    EventListenerTouchOneByOne* _touchListener = nullptr;
};

} // namespace lumen
