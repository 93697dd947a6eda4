/*
 * Builds synthetic text-form documents by appending lines to one string until it reaches a
 * requested size, with one builder per shape. A small xorshift generator with a fixed seed
 * supplies the varying numbers, and each builder makes a fresh one, so the same shape and size
 * always give the same text. Each builder writes an opening, repeats one unit while the text is
 * still below the target, then closes. So the result passes the target by up to one unit plus the
 * closing lines.
 */
#include "Generate.h"

#include <cstdint>

namespace vorn::bench {

namespace {

// Each next() is an invertible xorshift step, so the nonzero starting state never becomes zero;
// the low 32 bits are returned.
struct Rng {
    std::uint64_t s = 0x9E3779B97F4A7C15ull;
    std::uint32_t next()
    {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return static_cast<std::uint32_t>(s);
    }
};

void indent(std::string& out, int level) { out.append(static_cast<std::size_t>(level), '\t'); }

// One mission item: a class of a few dozen entries with position arrays and strings.
void missionItem(std::string& out, Rng& rng, int id, int level)
{
    indent(out, level);
    out += "class Item" + std::to_string(id) + "\r\n";
    indent(out, level);
    out += "{\r\n";
    // The item's members sit one level deeper than its braces.
    const int l = level + 1;
    indent(out, l);
    out += "dataType=\"Object\";\r\n";
    indent(out, l);
    out += "class PositionInfo\r\n";
    indent(out, l);
    out += "{\r\n";
    indent(out, l + 1);
    // The four draws are reduced below 30000, 1000, 100 and 30000, giving a line like
    // position[]={12345.678,42.5,9000.25};.
    out += "position[]={" + std::to_string(rng.next() % 30000) + "." + std::to_string(rng.next() % 1000) + "," +
           std::to_string(rng.next() % 100) + ".5," + std::to_string(rng.next() % 30000) + ".25};\r\n";
    indent(out, l + 1);
    out += "angles[]={0,3.1415927,0};\r\n";
    indent(out, l);
    out += "};\r\n";
    // Twenty-four entries cycle through four kinds by k % 4, six of each: k=0 gives flags0, k=1
    // type1, k=2 skill2, k=3 list3.
    for (int k = 0; k < 24; ++k) {
        indent(out, l);
        switch (k % 4) {
        case 0: out += "flags" + std::to_string(k) + "=" + std::to_string(rng.next() % 100) + ";\r\n"; break;
        case 1: out += "type" + std::to_string(k) + "=\"B_Soldier_F_" + std::to_string(rng.next() % 50) + "\";\r\n"; break;
        // The remainder follows "0." unpadded, so a draw of 7 gives 0.7, and every value stays
        // below 1.
        case 2: out += "skill" + std::to_string(k) + "=0." + std::to_string(rng.next() % 1000) + ";\r\n"; break;
        default: out += "list" + std::to_string(k) + "[]={\"a\",\"b\"," + std::to_string(rng.next() % 9) + "};\r\n";
        }
    }
    indent(out, l);
    out += "id=" + std::to_string(id) + ";\r\n";
    indent(out, level);
    out += "};\r\n";
}

void mission(std::string& out, std::size_t target)
{
    Rng rng;
    out += "version=54;\r\nclass Mission\r\n{\r\n\tclass Entities\r\n\t{\r\n";
    int id = 0;
    // The size is tested before each item, so a target smaller than the header yields no items and
    // items=0.
    while (out.size() < target)
        missionItem(out, rng, id++, 2);
    // id was incremented once per item written, so items= equals the item count.
    out += "\t\titems=" + std::to_string(id) + ";\r\n\t};\r\n};\r\n";
}

// Config-like: classes inheriting from each other, declarations and long inheritance chains.
void config(std::string& out, std::size_t target)
{
    Rng rng;
    out += "class CfgPatches\r\n{\r\n\tclass bench\r\n\t{\r\n\t\tunits[]={};\r\n\t\trequiredVersion=0.1;\r\n\t};\r\n};\r\n";
    // Base is only declared, so the first vehicle has a parent to name.
    out += "class CfgVehicles\r\n{\r\n\tclass Base;\r\n";
    int id = 0;
    while (out.size() < target) {
        // The parent is one of the up to eight preceding vehicles: with id=3 the draw mod 3 picks
        // Veh2, Veh1 or Veh0. Because the draw is below id, the index never goes negative, and id
        // 0 is handled apart to avoid a modulo by zero.
        const std::string parent = id == 0 ? "Base" : "Veh" + std::to_string(id - 1 - (rng.next() % (id < 8 ? id : 8)));
        out += "\tclass Veh" + std::to_string(id) + ": " + parent + "\r\n\t{\r\n";
        out += "\t\tscope=2;\r\n\t\tdisplayName=\"Vehicle " + std::to_string(id) + "\";\r\n";
        out += "\t\tmaxSpeed=" + std::to_string(rng.next() % 300) + ";\r\n\t\tarmor=" + std::to_string(rng.next() % 500) +
               ".5;\r\n";
        out += "\t\thiddenSelections[]={\"camo1\",\"camo2\"};\r\n";
        // Turrets and MainTurret inherit from classes of the same name that this text never
        // defines.
        out += "\t\tclass Turrets: Turrets\r\n\t\t{\r\n\t\t\tclass MainTurret: MainTurret\r\n\t\t\t{\r\n";
        out += "\t\t\t\tweapons[]={\"gun\",\"launcher\"};\r\n\t\t\t\tmagazines[]={{1,2},{3,4}};\r\n\t\t\t};\r\n\t\t};\r\n";
        out += "\t\tclass EventHandlers;\r\n\t};\r\n";
        ++id;
    }
    out += "};\r\n";
}

void wide(std::string& out, std::size_t target)
{
    out += "class Wide\r\n{\r\n";
    int id = 0;
    while (out.size() < target) {
        out += "\tentry" + std::to_string(id) + "=" + std::to_string(id) + ";\r\n";
        ++id;
    }
    out += "};\r\n";
}

// A chain of 500 nested classes, repeated until the size is reached.
void deep(std::string& out, std::size_t target)
{
    // Each pass writes one balanced chain at the top level, so a large target gives several
    // sibling Level0 classes.
    int chain = 0;
    while (out.size() < target) {
        for (int d = 0; d < 500; ++d) {
            indent(out, d);
            out += "class Level" + std::to_string(d) + "\r\n";
            indent(out, d);
            out += "{\r\n";
            indent(out, d + 1);
            out += "depth=" + std::to_string(d) + ";\r\n";
            indent(out, d + 1);
            out += "name=\"chain " + std::to_string(chain) + "\";\r\n";
        }
        // Closing from 499 down puts each brace at the indentation of its opening line.
        for (int d = 499; d >= 0; --d) {
            indent(out, d);
            out += "};\r\n";
        }
        ++chain;
    }
}

} // namespace

const char* shapeName(Shape shape)
{
    switch (shape) {
    case Shape::Mission: return "mission";
    case Shape::Config: return "config";
    case Shape::Wide: return "wide";
    case Shape::Deep: return "deep";
    }
    // Reached only for a value outside the four enumerators.
    return "?";
}

std::string generate(Shape shape, std::size_t targetBytes)
{
    std::string out;
    // The extra 64 KiB leaves room for the overshoot past the target.
    out.reserve(targetBytes + 64 * 1024);
    switch (shape) {
    case Shape::Mission: mission(out, targetBytes); break;
    case Shape::Config: config(out, targetBytes); break;
    case Shape::Wide: wide(out, targetBytes); break;
    case Shape::Deep: deep(out, targetBytes); break;
    }
    return out;
}

} // namespace vorn::bench
