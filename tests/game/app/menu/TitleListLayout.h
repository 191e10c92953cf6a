#pragma once
// Layout text the tests of the gallery's title-list pages (library, weapons)
// share: sizes, plain image nodes, title atlases and the list of items each
// drawn from them.
#include <string>

namespace dravel::test::menus::titlelist {

inline std::string size(int w, int h)
{
    return "<Size><W>" + std::to_string(w) + "</W><H>" + std::to_string(h) + "</H></Size>";
}

inline std::string image(const char* name)
{
    return std::string("<ImageNode><Name>") + name + "</Name><Children/><NoTexture>true</NoTexture></ImageNode>";
}

// The atlas `label` ("label.png"): `chips` chips 300 wide, chip i
// `baseHeight` + i tall, so a fitted title tells which chip it shows.
inline std::string atlas(const char* label, int chips, int baseHeight)
{
    std::string list;
    for (int i = 0; i < chips; ++i) {
        list += "<Chip><Position><X>0</X><Y>0</Y></Position>" + size(300, baseHeight + i) + "</Chip>";
    }
    return std::string("<Asset><ChipList>") + list + "</ChipList><Label>" + label + "</Label><Path>" + label +
           ".png</Path></Asset>";
}

// The list `list` 400 x 300, six rows of items `item` 400 x 50 ("image",
// "image_on", "focus", "select" and the hit area `collision`).
inline std::string titleList(const std::string& list, const std::string& item, const std::string& collision)
{
    const std::string itemNode = "<ListItemComponentNode><Name>" + item + "</Name>" + size(400, 50) +
                                 "<Children><CollisionNode><Name>" + collision + "</Name>" + size(400, 50) +
                                 "</CollisionNode>" + image("image") + image("image_on") + image("focus") +
                                 image("select") + "</Children><CollisionName>" + collision +
                                 "</CollisionName></ListItemComponentNode>";
    return "<ListComponentNode><Name>" + list + "</Name>" + size(400, 300) + "<Children>" + itemNode +
           "<ScrollviewComponentNode><Name>view_rows</Name>" + size(400, 300) +
           "<Children><ComponentNode><Name>view</Name>" + size(400, 300) +
           "</ComponentNode><CollisionNode><Name>hit</Name>" + size(400, 300) +
           "</CollisionNode></Children><ViewName>view</ViewName><CollisionName>hit</CollisionName>"
           "</ScrollviewComponentNode></Children><ItemName>" +
           item +
           "</ItemName><ViewName>view_rows</ViewName><DefaultXNum>1</DefaultXNum><DefaultYNum>6</DefaultYNum>"
           "</ListComponentNode>";
}

} // namespace dravel::test::menus::titlelist
