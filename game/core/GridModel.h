#pragma once
// The vocabulary of the board: cell addresses, cell contents, move inputs,
// rule answers, the 22 x 45 board matrix, and the light piece list the rules read.
#include <array>
#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <ranges>
#include <span>

// A cell address, held by value: column x (0..21, left to right) and row y
// (0..44, top to bottom).
struct Coordinates {
    int x = 0;
    int y = 0;

    constexpr Coordinates() = default;
    constexpr Coordinates(int x, int y) : x(x), y(y) {}

    constexpr bool operator==(const Coordinates&) const = default;

    // Euclidean distance between two cells: 1 for side neighbours, about 1.414 for diagonal ones.
    static float Length(const Coordinates& a, const Coordinates& b) {
        return std::hypot(float(b.x - a.x), float(b.y - a.y));
    }
};

// What a cell of the board holds.
enum class EnumObject : std::int32_t {
    None = 0,
    Worm = 1,
    Apple = 2,
    Earth = 3,
    Rock = 4,
    Gate = 5,
    Thorn = 6
};

// A move direction. None asks about the worm's situation without moving; Full
// stands for all four direction buttons at once and is no move.
enum class EnumInput : std::int32_t { None = 0, Up = 1, Down = 2, Left = 3, Right = 4, Full = 5 };

// What the rules answer for the worm (or a rock). Win is set on the worm by the
// board update; no rule answers it.
enum class EnumWormStatus : std::int32_t {
    None = 0,
    EatApple = 1,
    MoveRock = 2,
    Fall = 3,
    Dead = 4,
    Move = 5,
    Win = 6,
};

// The face of the worm's head.
enum class EnumHeadWormStatus : std::int32_t { None = -1, Normal = 0, SeeApple = 1, BlockForward = 2 };

// A segment's role in the worm.
enum class EnumPieceOfWorm : std::int32_t { None = 0, Head = 1, Body = 2, Tail = 3 };

// The gameplay screen's mode.
enum class EnumGamePlayStatus : std::int32_t { Normal = 0, Hint = 1 };

// The cell offset of one step in a direction: Up is y - 1, and gravity pulls
// toward Down, y + 1. Any input that names no direction gives (0, 0).
constexpr Coordinates DirectionOf(EnumInput input) {
    switch (input) {
        case EnumInput::Up:
            return {0, -1};
        case EnumInput::Down:
            return {0, 1};
        case EnumInput::Left:
            return {-1, 0};
        case EnumInput::Right:
            return {1, 0};
        default:
            return {0, 0};
    }
}

// The board: 22 columns by 45 rows of EnumObject, read as [x, y]. Rows 0 to 42
// are the play area; rows 43 and 44 are the fall-out band. A new matrix is all
// None. It is a plain value: copying it copies the board.
class ObjectsMatrixMap {
public:
    static constexpr int Width = 22;
    static constexpr int Height = 45;
    // A piece whose row is greater than this has gone off the board.
    static constexpr int LastPlayRow = 42;

    static constexpr bool Contains(int x, int y) { return x >= 0 && x < Width && y >= 0 && y < Height; }
    static constexpr bool Contains(const Coordinates& c) { return Contains(c.x, c.y); }

    // Every read of the board goes through here. A cell outside the 22 x 45 board
    // reads as Earth, a wall, and no memory outside the matrix is touched.
    EnumObject Get(int x, int y) const { return Contains(x, y) ? _cells[Index(x, y)] : EnumObject::Earth; }
    EnumObject Get(const Coordinates& c) const { return Get(c.x, c.y); }

    // Writes one cell. A cell outside the board is left alone and false is answered.
    bool Set(int x, int y, EnumObject value) {
        if (!Contains(x, y)) return false;
        _cells[Index(x, y)] = value;
        return true;
    }
    bool Set(const Coordinates& c, EnumObject value) { return Set(c.x, c.y, value); }

    // Every cell back to None.
    void Clear() { _cells.fill(EnumObject::None); }

    bool operator==(const ObjectsMatrixMap&) const = default;

private:
    // Column by column, the order in which the board is scanned.
    static constexpr std::size_t Index(int x, int y) { return std::size_t(x) * Height + std::size_t(y); }

    std::array<EnumObject, std::size_t(Width) * Height> _cells{};
};

// One piece as the rules see it: its own kind and its cell.
struct TUVPieceCell {
    EnumObject TypeObject = EnumObject::None;
    ::Coordinates Coordinates;
};

// Something with public fields TypeObject and Coordinates: a TUVPieceCell, a worm
// segment, a rock.
template <class T>
concept TUVPieceLike = requires(const T& piece) {
    { piece.TypeObject } -> std::convertible_to<EnumObject>;
    { piece.Coordinates } -> std::convertible_to<Coordinates>;
};

// A pointer or handle to such a piece.
template <class T>
concept TUVPiecePointerLike = !TUVPieceLike<T> && requires(const T& pointer) {
    { *pointer } -> TUVPieceLike;
};

// A contiguous list (vector, array, span) of such pieces or of pointers to them.
template <class R>
concept TUVPieceRange = std::ranges::contiguous_range<R> &&
    (TUVPieceLike<std::ranges::range_value_t<R>> || TUVPiecePointerLike<std::ranges::range_value_t<R>>);

// The piece list handed to the rules: the worm's segments head first, or a rock
// alone. It views, without copying, a contiguous list of pieces, of pointers to
// pieces, or of bare cells that share one kind. It does not own them: the list
// must outlive the view, which is meant to be passed by value into a rule call.
class TUVPieceListView {
public:
    // An empty list.
    constexpr TUVPieceListView() = default;

    // Pieces, or pointers to pieces, in a vector, an array or a span.
    template <TUVPieceRange Range>
    TUVPieceListView(const Range& pieces)  // NOLINT: converting on purpose
        : _data(std::ranges::data(pieces)),
          _size(std::ranges::size(pieces)),
          _read(&ReadElement<std::ranges::range_value_t<Range>>) {}

    // Bare cells, every one a piece of the kind given.
    TUVPieceListView(std::span<const Coordinates> cells, EnumObject kind)
        : _data(cells.data()), _size(cells.size()), _kind(kind), _read(&ReadCell) {}

    std::size_t size() const { return _size; }
    bool empty() const { return _size == 0; }

    // The piece at index i, which must be below size().
    TUVPieceCell operator[](std::size_t i) const { return _read(*this, i); }

private:
    using Reader = TUVPieceCell (*)(const TUVPieceListView&, std::size_t);

    template <class T>
    static TUVPieceCell ReadElement(const TUVPieceListView& view, std::size_t i) {
        const T& element = static_cast<const T*>(view._data)[i];
        if constexpr (TUVPieceLike<T>) {
            return {element.TypeObject, element.Coordinates};
        } else {
            const auto& piece = *element;
            return {piece.TypeObject, piece.Coordinates};
        }
    }

    static TUVPieceCell ReadCell(const TUVPieceListView& view, std::size_t i) {
        return {view._kind, static_cast<const Coordinates*>(view._data)[i]};
    }

    const void* _data = nullptr;
    std::size_t _size = 0;
    EnumObject _kind = EnumObject::None;
    Reader _read = nullptr;
};
