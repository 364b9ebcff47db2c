/*
 * Builds the JSON prefabs of the figures and vehicles that move about the station. A prefab is a
 * tree: the root carries the agent and its collider, and below it hang one or more looks made of
 * simple shapes. A Part describes one shape; body() puts it on the look itself and part() on a
 * child object that can be placed and turned. vehiclePrefab picks a builder by the vehicle's name
 * and then recolours the look's own shapes and its children named "Body", so that name decides
 * what gets painted. Across the builders x is the width, y the height and +z the front.
 */
#include "stationgen/AgentLooks.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

// Parts are written with designated initializers that leave their defaults out.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace station::tools {

namespace {

constexpr const char* kGlass = "#2E3A48";
constexpr const char* kTyre = "#2B2F36";
constexpr const char* kWhite = "#F4F6F8";
constexpr const char* kWing = "#D5DCE4";
constexpr const char* kUnderside = "#4A515C";

// One shape before it becomes JSON. Boxes and prisms stand on their offset, so y is their
// underside, while a ball is centred on it. Shadows are off unless asked for, which leaves them to
// the large pieces.
struct Part {
    const char* kind = "Box";
    V size;
    const char* colour = kWhite;
    V offset;
    V taper{1, 1, 0};  // x, y: the front end's shares (Box)
    bool shadow = false;
    int sides = 0;
};

// Writes the optional keys only where they say something: the taper when either share differs from
// 1, castShadow only as false, and sides only when positive. A taper's z is never written.
json shapeOf(const Part& p) {
    json s = shape(p.kind, p.size, p.colour, p.offset);
    if (p.taper.x != 1 || p.taper.y != 1) s["taper"] = json::array({p.taper.x, p.taper.y});
    if (!p.shadow) s["castShadow"] = false;
    if (p.sides > 0) s["sides"] = p.sides;
    return s;
}
// A part on an object of its own, placed and turned: wheels, fuselages, nose cones.
json& part(json& parent, const std::string& name, const Part& p, V at = {}, V rotation = {}) {
    json o = object(name, at);
    // The rotation goes on the object while the offset stays in its shape, so the offset turns
    // along with the shape. Callers use this to centre a prism on its object's position before
    // turning it.
    if (rotation.x != 0 || rotation.y != 0 || rotation.z != 0) o["rotation"] = vec(rotation);
    component(o, shapeOf(p));
    return add(parent, std::move(o));
}
// A shape on the skin itself: it takes the skin's colour.
void body(json& skin, const Part& p) { component(skin, shapeOf(p)); }

// Wheels on both sides at each axle: short cylinders turned on their side.
void wheels(json& skin, float halfTrack, float radius, float width, const std::vector<float>& axles) {
    // The count runs on over the axles, so two axles give Wheel0 to Wheel3, the negative x side
    // first at each. A wheel's object sits one radius above the ground, and the offset of half the
    // width centres the tyre on it.
    int n = 0;
    for (float z : axles)
        for (int side = -1; side <= 1; side += 2)
            part(skin, "Wheel" + std::to_string(n++),
                 {.kind = "Prism",
                  .size = {radius * 2, width, radius * 2},
                  .colour = kTyre,
                  .offset = {0, -width / 2, 0},
                  .sides = 10},
                 {halfTrack * static_cast<float>(side), radius, z}, {0, 0, 90});
}

// A band along both sides (and round the front when `front`): thin panels
// just outside the body, never inside it, so the painter's order by depth
// never draws a hidden face over the body.
void sidePanels(json& skin, const std::string& name, float width, float y, float height, float length, float z,
                const char* colour, bool front = false) {
    // The panel's thickness. The side panels are centred at (width + t) / 2, which puts their
    // inner face exactly on the body's side: for a width of 2.6 the centre is 1.33 and the panel
    // spans 1.30 to 1.36.
    constexpr float t = 0.06f;
    for (int side = -1; side <= 1; side += 2)
        part(skin, name + (side < 0 ? "Left" : "Right"),
             {.size = {t, height, length},
              .colour = colour,
              .offset = {(width + t) / 2 * static_cast<float>(side), y, z}});
    if (front)
        part(skin, name + "Front",
             {.size = {width * 0.86f, height, t}, .colour = colour, .offset = {0, y, z + length / 2 + t / 2}});
}

// A long road vehicle: the body over its wheels, a band of windows round the
// front and both sides, a second band on a double-decker, a stripe on a coach.
void roadVehicle(json& skin, V size, float length, bool decker, bool coach) {
    // The body starts at the lift to leave room for the wheels, and h is what remains of the full
    // height: a bus 3.0 high has a body of 2.55. The window bands below are shares of h, so they
    // follow a change of either number.
    const float lift = 0.45f, h = size.y - lift;
    body(skin,
         {.size = {size.x, h, length}, .offset = {0, lift, 0}, .taper = {1, coach ? 0.94f : 1.0f}, .shadow = true});
    // Shortening the band by 0.8 and moving it forward by 0.4 keeps its front end at length / 2,
    // where the front panel has to sit, and leaves the last 0.8 at the rear without glass.
    const float bandLength = length - 0.8f, bandZ = 0.4f;
    if (decker) {
        // The lower band covers 0.22 to 0.48 of the body's height and the upper one 0.62 to 0.88,
        // so the two never meet.
        sidePanels(skin, "Windows", size.x, lift + h * 0.22f, h * 0.26f, bandLength, bandZ, kGlass, true);
        sidePanels(skin, "UpperWindows", size.x, lift + h * 0.62f, h * 0.26f, bandLength, bandZ, kGlass, true);
    } else {
        sidePanels(skin, "Windows", size.x, lift + h * 0.42f, h * 0.36f, bandLength, bandZ, kGlass, true);
    }
    if (coach) sidePanels(skin, "Stripe", size.x, lift + h * 0.2f, h * 0.08f, length * 0.8f, 0, kWhite);
    // The axles keep a fixed distance from the ends, 1.8 at the front and 2.0 at the rear, so a
    // longer stage stretches the wheelbase and not the overhangs.
    wheels(skin, size.x / 2 - 0.35f, 0.55f, 0.45f, {length / 2 - 1.8f, -length / 2 + 2.0f});
}

// A train of `cars` coupled cars on dark skirts; the leading car's nose
// slopes (a long wedge for the high-speed train).
void train(json& skin, V size, float length, int cars, bool fast) {
    const float gap = 0.5f, lift = 0.5f;
    const float nose = fast ? 4.5f : 0.0f;
    // The cars share what is left after the nose and the gaps between them. A local train of
    // length 18 with two cars gets (18 - 0.5) / 2 = 8.75 each; a fast one of length 20 gets (20 -
    // 4.5 - 0.5) / 2 = 7.5. The count must be at least 1, as it is the divisor.
    const float carLength = (length - nose - gap * static_cast<float>(cars - 1)) / static_cast<float>(cars);
    const float h = size.y - lift;
    for (int c = 0; c < cars; ++c) {
        // Cars are laid from the rear forwards, so the last index is the leading car. In the 18
        // long train car 0 starts at -9 and car 1 at 0.25, ending at 9.
        const float back = -length / 2 + static_cast<float>(c) * (carLength + gap);
        const float mid = back + carLength / 2;
        const bool leading = c == cars - 1;
        body(skin, {.size = {size.x, h, carLength},
                    .offset = {0, lift, mid},
                    .taper = leading && !fast ? V{0.92f, 0.86f, 0} : V{1, 1, 0},
                    .shadow = true});
        sidePanels(skin, "Skirt" + std::to_string(c), size.x * 0.9f, 0, lift, carLength - 0.6f, mid, kTyre);
        // Only a slow train has glass across the front of its leading car; on a fast one the nose
        // is attached there.
        sidePanels(skin, "Windows" + std::to_string(c), size.x, lift + h * 0.5f, h * 0.28f, carLength - 1.2f, mid,
                   kGlass, leading && !fast);
        if (fast)
            sidePanels(skin, "Stripe" + std::to_string(c), size.x, lift + h * 0.2f, h * 0.1f, carLength, mid, kWhite);
    }
    if (fast) {
        // The nose fills the last 4.5 of the length and meets the leading car without a gap: at
        // length 20 that car ends at 5.5 and the nose runs from 5.5 to 10.
        const float front = length / 2 - nose / 2;
        body(skin, {.size = {size.x, h, nose}, .offset = {0, lift, front}, .taper = {0.55f, 0.3f, 0}, .shadow = true});
        sidePanels(skin, "NoseSkirt", size.x * 0.9f, 0, lift, nose - 0.4f, front, kTyre);
    }
}

// A plane: a round fuselage turned along its length, swept wings and tail
// planes, a fin in the skin's colour, engines under the wings.
void plane(json& skin, V size, float length, int engines) {
    // The fuselage's diameter d and the height y of its axis, which leaves the belly 0.5 above the
    // ground. With a height of 4.0, d is 2.48 and y is 1.74; the rest of the plane is placed from
    // these two.
    const float d = size.y * 0.62f, y = d / 2 + 0.5f;
    const float span = size.x * 3.6f;
    // A prism stands upright, so it is centred on its object and turned 90 degrees to lie along z.
    // It is d shorter than the plane because the nose ball, half of it past the end, makes up the
    // front. The white here is replaced by the facility's colour because of the name "Body"; the
    // nose and tail balls keep theirs.
    part(skin, "Body",
         {.kind = "Prism",
          .size = {d, length - d, d},
          .colour = kWhite,
          .offset = {0, -(length - d) / 2, 0},
          .shadow = true,
          .sides = 12},
         {0, y, 0}, {90, 0, 0});
    part(skin, "Nose", {.kind = "Ball", .size = {d, d, d}, .colour = kWhite}, {0, y, (length - d) / 2});
    part(skin, "Tail", {.kind = "Ball", .size = {d * 0.7f, d * 0.7f, d * 0.7f}, .colour = kWhite},
         {0, y + d * 0.1f, -(length - d) / 2});
    // Each wing and tail plane from the fuselage's side outwards, never through it.
    for (int side = -1; side <= 1; side += 2) {
        const float sx = static_cast<float>(side);
        // The length of one wing is counted from the fuselage's side to the tip. For an airliner
        // 4.0 wide the span is 14.4, so a wing is 7.2 - 1.24 = 5.96 long and, centred at 4.22,
        // reaches from 1.24 to 7.2.
        const float wing = span / 2 - d / 2, tail = span * 0.18f - d / 4;
        part(skin, side < 0 ? "WingLeft" : "WingRight",
             {.size = {wing, 0.3f, length * 0.2f},
              .colour = kWing,
              .offset = {sx * (d / 2 + wing / 2), y - d * 0.2f, length * 0.02f},
              .taper = {0.6f, 1, 0},
              .shadow = true});
        part(skin, side < 0 ? "TailPlaneLeft" : "TailPlaneRight",
             {.size = {tail, 0.2f, length * 0.1f},
              .colour = kWing,
              .offset = {sx * (d * 0.35f + tail / 2), y + d * 0.1f, -length / 2 + length * 0.09f},
              .taper = {0.6f, 1, 0}});
    }
    // The fin starts inside the upper fuselage, at 0.3 of d over its axis, so no gap shows between
    // them. It shares the name "Body" with the fuselage and the engines, and the painting goes
    // over them all.
    part(skin, "Body",
         {.size = {0.35f, size.y - y, length * 0.16f},
          .colour = kWhite,
          .offset = {0, y + d * 0.3f, -length / 2 + length * 0.1f},
          .taper = {1, 0.3f, 0}});
    const float outer = span * 0.32f, inner = span * 0.17f;
    // Engine positions across the span: four from a count of 4 upwards, otherwise two. With a span
    // of 14.4 the inner pair is at 2.45 and the outer at 4.61 on either side.
    std::vector<float> xs =
        engines >= 4 ? std::vector<float>{-outer, -inner, inner, outer} : std::vector<float>{-inner, inner};
    for (std::size_t i = 0; i < xs.size(); ++i)
        part(skin, "Body",
             {.kind = "Prism",
              .size = {d * 0.36f, length * 0.13f, d * 0.36f},
              .colour = kWhite,
              .offset = {0, -length * 0.08f, 0},
              .sides = 8},
             {xs[i], y - d * 0.42f, length * 0.06f}, {90, 0, 0});
}

// A ship: a hull with a pointed bow, white decks with windows, a funnel in the skin's colour.
void ship(json& skin, V size, float length, int decks) {
    // The hull takes 0.42 of the height and the bow the front 0.24 of the length. The hull's box
    // moves back by half the bow so that the two meet: for a ferry of length 18 it runs from -9 to
    // 4.68 and the bow from there to 9.
    const float hull = size.y * 0.42f, bow = length * 0.24f;
    body(skin, {.size = {size.x, hull, length - bow}, .offset = {0, 0, -bow / 2}, .shadow = true});
    // The taper narrows the front end to 0.06 of the width, which turns this box into the point of
    // the bow. It lies on the skin itself, like the hull, so both get the same paint.
    body(skin,
         {.size = {size.x, hull, bow}, .offset = {0, 0, (length - bow) / 2}, .taper = {0.06f, 1, 0}, .shadow = true});
    sidePanels(skin, "Waterline", size.x, hull * 0.62f, hull * 0.18f, length - bow, -bow / 2, kWhite);
    // The height over the hull is split into one share more than there are decks, leaving the top
    // one to the funnel. A ferry 4.0 high with one deck has 2.32 to split, so 1.16 each.
    const float deck = (size.y - hull) / static_cast<float>(decks + 1);
    for (int k = 0; k < decks; ++k) {
        // Each deck is 0.12 smaller than the one below in width and length: 1, 0.88, 0.76. The
        // factor would reach zero and turn negative from the ninth deck, so the count has to stay
        // small.
        const float shrink = 1.0f - 0.12f * static_cast<float>(k);
        const float y = hull + deck * static_cast<float>(k);
        const float z = -length * 0.1f;
        const float l = (length - bow) * 0.7f * shrink;
        part(skin, "Deck" + std::to_string(k),
             {.size = {size.x * 0.8f * shrink, deck, l}, .colour = kWhite, .offset = {0, y, z}});
        sidePanels(skin, "DeckWindows" + std::to_string(k), size.x * 0.8f * shrink, y + deck * 0.4f, deck * 0.3f,
                   l - 0.8f, z, kGlass, true);
    }
    part(skin, "Body",
         {.kind = "Prism", .size = {size.x * 0.22f, deck * 1.3f, size.x * 0.3f}, .colour = kWhite, .sides = 10},
         {0, hull + deck * static_cast<float>(decks), -length * 0.2f});
}

// A rocket standing on its pad: a white body, a nose cone and fins in the skin's colour.
void rocket(json& skin, V size) {
    const float d = size.x * 0.6f, h = size.y * 0.72f;
    part(skin, "Stage", {.kind = "Prism", .size = {d, h, d}, .colour = kWhite, .shadow = true, .sides = 12});
    // Only a box's front end tapers, so the cone is built lying along z, centred in height by its
    // offset, and turned to point up. On a rocket 14 high the stage ends at 10.08 and the cone,
    // centred at 12.04, fills the space up to 14.
    part(skin, "Body",
         {.size = {d, d, size.y - h}, .colour = kWhite, .offset = {0, -d / 2, 0}, .taper = {0.1f, 0.1f, 0}},
         {0, h + (size.y - h) / 2, 0}, {-90, 0, 0});
    // Four fins from the body's side outwards.
    const float fin = (size.x - d) / 2 + 0.2f, at = d / 2 + fin / 2 - 0.1f;
    // The fins start 0.1 inside the body, which hides the seam against its twelve-sided wall. With
    // a width of 4 the body's radius is 1.2, a fin is 1.0 wide and its centre lies at 1.6, so it
    // spans 1.1 to 2.1. Being shapes of the skin itself, all four take its colour.
    body(skin, {.size = {fin, size.y * 0.16f, 0.3f}, .offset = {at, 0, 0}, .shadow = true});
    body(skin, {.size = {fin, size.y * 0.16f, 0.3f}, .offset = {-at, 0, 0}});
    body(skin, {.size = {0.3f, size.y * 0.16f, fin}, .offset = {0, 0, at}, .taper = {1, 0.4f, 0}});
    body(skin, {.size = {0.3f, size.y * 0.16f, fin}, .offset = {0, 0, -at}});
}

// A shuttle: a long body with a sloping nose, delta wings and a fin.
void shuttle(json& skin, V size, float length) {
    // The body's height and the length of its nose. The fuselage moves back by half the nose so
    // that both meet: at length 14 the nose is 3.08, the fuselage runs from -7 to 3.92 and the
    // nose from there to 7.
    const float h = size.y * 0.36f, nose = length * 0.22f;
    part(skin, "Fuselage",
         {.size = {size.x * 0.5f, h, length - nose}, .colour = kWhite, .offset = {0, 0.6f, -nose / 2}, .shadow = true});
    part(skin, "NoseCone",
         {.size = {size.x * 0.5f, h, nose},
          .colour = kWhite,
          .offset = {0, 0.6f, (length - nose) / 2},
          .taper = {0.35f, 0.35f, 0}});
    // The delta wings from the body's sides outwards.
    const float wing = size.x * 0.6f;
    for (int side = -1; side <= 1; side += 2)
        body(skin, {.size = {wing, 0.35f, length * 0.55f},
                    .offset = {static_cast<float>(side) * (size.x * 0.25f + wing / 2), 0.6f, -length * 0.16f},
                    .taper = {0.2f, 1, 0},
                    .shadow = true});
    // The fin stands on the fuselage's top, at 0.6 + h, and its height is the remainder, so its
    // tip reaches size.y exactly.
    body(skin, {.size = {0.35f, size.y - h - 0.6f, length * 0.2f},
                .offset = {0, 0.6f + h, -length / 2 + length * 0.1f},
                .taper = {1, 0.3f, 0}});
    // The offset of -0.5 centres this prism, 1.0 long, on the rear wall, so half of it is inside
    // the body and half sticks out. Its own name keeps it dark when the skin is painted.
    part(skin, "Engines",
         {.kind = "Prism",
          .size = {size.x * 0.42f, 1.0f, size.x * 0.42f},
          .colour = kUnderside,
          .offset = {0, -0.5f, 0},
          .sides = 10},
         {0, 0.6f + h / 2, -length / 2}, {90, 0, 0});
}

}  // namespace

// The prefab name, first-stage size and top speed for a facility. A number not listed gets the
// spaceship. vehiclePrefab compares these names to choose a shape, so a name changed here has to
// change there too.
VehicleKind vehicleOf(int facility) {
    switch (facility) {
        case 1:
            return {"Bus", {2.6f, 3.0f, 11}, 10};
        case 4:
            return {"LocalTrain", {3.0f, 3.4f, 18}, 14};
        case 6:
            return {"Coach", {2.6f, 3.4f, 13}, 12};
        case 8:
            return {"HighSpeedTrain", {3.0f, 3.2f, 20}, 20};
        case 11:
            return {"Airliner", {4.0f, 4.0f, 20}, 22};
        case 13:
            return {"Plane", {3.4f, 3.4f, 16}, 20};
        case 17:
            return {"Ferry", {6.0f, 4.0f, 18}, 8};
        case 18:
            return {"CruiseShip", {7.0f, 6.0f, 20}, 8};
        case 19:
            return {"Rocket", {4.0f, 14.0f, 4}, 16};
        default:
            return {"Spaceship", {6.0f, 6.0f, 14}, 18};
    }
}

// The cases group the facilities as vehicleOf does, by the kind of way their vehicles use, so a
// facility added there needs its place here; otherwise it gets the launch pad's grey.
const char* laneColourOf(int facility) {
    switch (facility) {
        case 1:
        case 6:
            return "#6A7079";  // a bus road
        case 4:
        case 8:
            return "#7C6F64";  // ballast under the rails
        case 11:
        case 13:
            return "#8A8F98";  // runway
        case 17:
        case 18:
            return "#5DA9D6";  // water
        default:
            return "#9AA1AA";  // launch pad
    }
}

json passengerPrefab() {
    static constexpr std::array<const char*, 12> kShirts{"#E2574C", "#3E8ED0", "#4CC38A", "#F2C14E",
                                                         "#9B6BD3", "#F29E4C", "#2BB3A3", "#E86A92",
                                                         "#34495E", "#C2459C", "#FFFFFF", "#D4A72C"};
    static constexpr std::array<const char*, 4> kSkins{"#F5D0B0", "#E0AC7E", "#B97D50", "#7A4E2D"};
    static constexpr std::array<const char*, 3> kTrousers{"#3B4250", "#5B4636", "#2F4A6B"};
    json p = object("Passenger");
    component(p, {{"kind", "Agent"}, {"speed", 2.2}, {"turnSpeed", 10.0}});
    // The collider keeps a person's size, 1.7 high, although the figure drawn below reaches 2.87.
    component(p, {{"kind", "BoxCollider"}, {"center", vec({0, 0.85f, 0})}, {"size", vec({0.45f, 1.7f, 0.45f})}});
    // Drawn larger than life, a toy figure, so a traveller reads from the
    // camera's height: legs, a rounded body in the skin's colour, a head.
    for (std::size_t i = 0; i < kShirts.size(); ++i) {
        // A skin is named by its index. The prism for the body spans 0.72 to 1.97, just
        // overlapping the legs, which end at 0.75, and the head, which starts at 1.93.
        json skin = object(std::to_string(i));
        body(skin, {.kind = "Prism",
                    .size = {1.0f, 1.25f, 0.85f},
                    .colour = kShirts[i],
                    .offset = {0, 0.72f, 0},
                    .shadow = true,
                    .sides = 10});
        // Trousers repeat every three skins and head colours every four, so the twelve skins show
        // twelve different pairs. Skin 7 takes trousers 1 and head 3.
        part(skin, "Legs",
             {.kind = "Prism", .size = {0.72f, 0.75f, 0.55f}, .colour = kTrousers[i % kTrousers.size()], .sides = 8});
        part(skin, "Head",
             {.kind = "Ball",
              .size = {0.94f, 0.94f, 0.94f},
              .colour = kSkins[i % kSkins.size()],
              .offset = {0, 2.4f, 0}});
        add(p, std::move(skin));
    }
    return {{"objects", json::array({p})}};
}

json carPrefab() {
    static constexpr std::array<const char*, 10> kPaints{"#E2574C", "#3E8ED0", "#F2C14E", "#FFFFFF", "#34495E",
                                                         "#4CC38A", "#9B6BD3", "#F29E4C", "#6B7785", "#E86A92"};
    constexpr std::size_t kTaxi = 3;  // the palette's yellow paint
    json car = object("Car");
    component(car, {{"kind", "TransportAgent"},
                    {"maxSpeed", 12.0},
                    {"accelerationAdd", 8.0},
                    {"accelerationSub", 16.0},
                    {"stopTime", 1.0}});
    component(car, {{"kind", "BoxCollider"}, {"center", vec({0, 0.75f, 0})}, {"size", vec({2.0f, 1.5f, 4.2f})}});
    for (std::size_t i = 0; i < kPaints.size(); ++i) {
        json skin = object(std::to_string(i));
        // The body with its bonnet sloping to the front, the glass cabin, the roof over it.
        body(skin, {.size = {1.9f, 0.7f, 4.2f}, .offset = {0, 0.3f, 0}, .taper = {0.96f, 0.8f, 0}, .shadow = true});
        part(skin, "Cabin",
             {.size = {1.7f, 0.55f, 2.1f}, .colour = kGlass, .offset = {0, 1.0f, -0.3f}, .taper = {0.92f, 0.85f, 0}});
        // The roof lies on the cabin's top, 1.0 + 0.55 = 1.55. As a shape of the skin itself it
        // shares the colour of the car's body, while the cabin stays glass.
        body(skin, {.size = {1.6f, 0.1f, 1.7f}, .offset = {0, 1.55f, -0.45f}});
        wheels(skin, 0.82f, 0.38f, 0.32f, {1.3f, -1.3f});
        if (i == kTaxi)
            part(skin, "TaxiSign", {.size = {0.8f, 0.3f, 0.35f}, .colour = "#FFFFFF", .offset = {0, 1.65f, -0.3f}});
        add(car, std::move(skin));
    }
    return {{"objects", json::array({car})}};
}

json vipCarPrefab() {
    json car = object("VipCar");
    component(car, {{"kind", "Agent"}, {"speed", 14.0}, {"turnSpeed", 6.0}});
    component(car, {{"kind", "BoxCollider"}, {"center", vec({0, 0.8f, 0})}, {"size", vec({2.4f, 1.6f, 6.0f})}});
    // There is a single look here, with its colours set in place, so it has a plain name and no
    // index.
    json look = object("Look");
    body(look, {.size = {2.1f, 0.75f, 5.8f},
                .colour = "#1C1F26",
                .offset = {0, 0.32f, 0},
                .taper = {0.96f, 0.8f, 0},
                .shadow = true});
    part(look, "Cabin",
         {.size = {1.85f, 0.55f, 3.0f}, .colour = kGlass, .offset = {0, 1.05f, -0.4f}, .taper = {0.92f, 0.85f, 0}});
    part(look, "Roof", {.size = {1.75f, 0.1f, 2.6f}, .colour = "#1C1F26", .offset = {0, 1.62f, -0.5f}});
    // The trim is a box slightly larger than the body, 2.16 against 2.1 wide and 5.85 against 5.8
    // long, so only a thin gold band shows round the car.
    part(look, "Trim", {.size = {2.16f, 0.12f, 5.85f}, .colour = "#D4A72C", .offset = {0, 0.62f, 0}});
    part(look, "Flag", {.kind = "Ball", .size = {0.35f, 0.35f, 0.35f}, .colour = "#D4A72C", .offset = {0, 1.2f, 2.7f}});
    wheels(look, 0.92f, 0.4f, 0.34f, {1.9f, -1.9f});
    add(car, std::move(look));
    // Lit while it waits to be tapped: a yellow zone on the road and a ring over the roof.
    json ring = object("BasicZoneYellow");
    // Inactive from the start. The marker added below hangs under this object and has no flag of
    // its own.
    ring["active"] = false;
    component(ring, {{"kind", "Shape"},
                     {"shape", "Patch"},
                     {"size", vec({5.0f, 0, 9.0f})},
                     {"colour", "#FFD60AB0"},
                     {"layer", 3},
                     {"castShadow", false}});
    json marker = object("Marker");
    component(marker, {{"kind", "Shape"},
                       {"shape", "Ring"},
                       {"size", vec({4.5f, 0, 0.9f})},
                       {"colour", "#FFD60A"},
                       {"offset", vec({0, 4.0f, 0})},
                       {"castShadow", false}});
    add(ring, std::move(marker));
    add(car, std::move(ring));
    return {{"objects", json::array({car})}};
}

json tuHaoPrefab() {
    json p = object("TuHao");
    component(p, {{"kind", "Agent"}, {"speed", 2.0}, {"turnSpeed", 10.0}});
    component(p, {{"kind", "BoxCollider"}, {"center", vec({0, 1.0f, 0})}, {"size", vec({0.6f, 2.0f, 0.6f})}});
    json look = object("Look");
    body(look, {.kind = "Prism",
                .size = {1.1f, 1.35f, 0.95f},
                .colour = "#D4A72C",
                .offset = {0, 0.75f, 0},
                .shadow = true,
                .sides = 10});
    part(look, "Legs", {.kind = "Prism", .size = {0.78f, 0.75f, 0.6f}, .colour = "#1C1F26", .sides = 8});
    part(look, "Head", {.kind = "Ball", .size = {0.98f, 0.98f, 0.98f}, .colour = "#F5D0B0", .offset = {0, 2.5f, 0}});
    // The head ends at 2.99, so the brim, from 2.9 to 2.98, cuts through its top and the hat rises
    // from 3.05 to 3.65 above it.
    part(look, "Hat",
         {.kind = "Prism", .size = {0.7f, 0.6f, 0.7f}, .colour = "#1C1F26", .offset = {0, 3.05f, 0}, .sides = 10});
    part(look, "Brim",
         {.kind = "Prism", .size = {1.1f, 0.08f, 1.1f}, .colour = "#1C1F26", .offset = {0, 2.9f, 0}, .sides = 12});
    add(p, std::move(look));
    return {{"objects", json::array({p})}};
}

json deliveryVanPrefab() {
    json van = object("DeliveryVan");
    component(van, {{"kind", "TransportAgent"},
                    {"maxSpeed", 11.0},
                    {"accelerationAdd", 7.0},
                    {"accelerationSub", 14.0},
                    {"stopTime", 1.0}});
    component(van, {{"kind", "BoxCollider"}, {"center", vec({0, 1.2f, 0})}, {"size", vec({2.4f, 2.4f, 5.0f})}});
    json skin = object("0");
    // A box van: the cargo box behind a short cab, the courier's orange stripe along it.
    body(skin, {.size = {2.1f, 1.9f, 3.4f}, .colour = "#F4F6F8", .offset = {0, 0.35f, -0.7f}, .shadow = true});
    part(skin, "Cab",
         {.size = {2.0f, 1.3f, 1.4f}, .colour = "#F29E4C", .offset = {0, 0.35f, 1.7f}, .taper = {0.95f, 0.8f, 0}});
    part(skin, "Windscreen", {.size = {1.8f, 0.5f, 0.08f}, .colour = kGlass, .offset = {0, 1.1f, 2.42f}});
    // The width, length and z repeat those of the cargo box, which is what puts the stripe flush
    // on its sides.
    sidePanels(skin, "Stripe", 2.1f, 1.0f, 0.35f, 3.4f, -0.7f, "#F29E4C");
    wheels(skin, 0.9f, 0.4f, 0.32f, {1.6f, -1.5f});
    add(van, std::move(skin));
    // Where the coin stands over the van while it waits at its stop for a tap
    // (the front end draws the coin there, facing the player).
    json coin = object("jinbi", {0, 3.6f, 0});
    coin["active"] = false;
    add(van, std::move(coin));
    return {{"objects", json::array({van})}};
}

// Builds one prefab holding a skin for each stage, named "0" to stages - 1, followed by the rider
// and the door. The agent and the collider are shared by the stages, and the collider is made from
// the first stage's size.
json vehiclePrefab(const VehicleKind& kind, int stages, const char* colour) {
    const V size = kind.size;
    const std::string name = kind.prefab;
    json v = object(name);
    component(v, {{"kind", "TransportAgent"},
                  {"maxSpeed", kind.speed},
                  {"accelerationAdd", kind.speed / 2},
                  {"accelerationSub", kind.speed},
                  {"stopTime", 6.0}});
    component(v, {{"kind", "BoxCollider"}, {"center", vec({0, size.y / 2, 0})}, {"size", vec(size)}});
    // Each stage's vehicle is a little longer than the last and, from a
    // third of the way up, visibly more: more cars, another deck, more engines.
    for (int s = 0; s < stages; ++s) {
        // Each stage adds 0.06 of the first length: a bus of 11 is 11 × 1.3 = 14.3 long at stage
        // index 5. Width and height stay the same.
        const float length = size.z * (1.0f + 0.06f * static_cast<float>(s));
        // Whole-number tests for one third and two thirds of the way, without rounding. With 6
        // stages, later holds from index 2 and latest from index 4; a lone stage is neither.
        const bool later = 3 * s >= stages, latest = 3 * s >= 2 * stages;
        json skin = object(std::to_string(s));
        const bool coach = name == "Coach" || name == "ArrivalCoach";
        if (name == "Bus" || coach) {
            roadVehicle(skin, size, length, name == "Bus" && latest, coach);
        } else if (name == "LocalTrain" || name == "HighSpeedTrain") {
            // Two cars at first, three once later holds and four once latest does as well.
            train(skin, size, length, 2 + (later ? 1 : 0) + (latest ? 1 : 0), name == "HighSpeedTrain");
        } else if (name == "Airliner" || name == "Plane") {
            plane(skin, size, length, name == "Airliner" && later ? 4 : 2);
        } else if (name == "Ferry" || name == "CruiseShip") {
            ship(skin, size, length, (name == "CruiseShip" ? 2 : 1) + (later ? 1 : 0));
        } else if (name == "Rocket") {
            rocket(skin, size);
        } else {
            // Names matched by no branch end up here, a misspelt one included.
            shuttle(skin, size, length);
        }
        // Until the palette paints it, a skin wears the facility's colour.
        if (skin.contains("components"))
            for (auto& c : skin["components"]) c["colour"] = colour;
        // Only direct children named exactly "Body" are repainted; windows, wheels and stripes
        // keep their colours. Every builder gives the skin at least one child, so the list exists
        // by now.
        for (auto& child : skin["children"])
            if (child["name"] == "Body")
                for (auto& c : child["components"]) c["colour"] = colour;
        add(v, std::move(skin));
    }
    // The rider refers to the passenger prefab by name and stays inactive, as it serves only as
    // the door's template. The door finds it by the path "../Rider", so the two must remain
    // siblings and the name must match.
    json rider = object("Rider");
    rider["prefab"] = "Passenger";
    rider["active"] = false;
    add(v, rider);
    json door = object("Door");
    component(door, {{"kind", "InitialSpawnPoint"},
                     {"id", 102},
                     {"spawnInterval", kDoorInterval},
                     {"isSpawning", false},
                     {"Templates", json::array({"../Rider"})}});
    add(v, door);
    return {{"objects", json::array({v})}};
}

}  // namespace station::tools
