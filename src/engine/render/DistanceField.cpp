/*
 * Turns the opacity of a shape into a signed distance from its edge. Coverage seeds two grids of
 * squared distances, one to the inside and one to the outside, which the transform then spreads
 * over the whole picture. The difference of their roots becomes the byte that is stored. One
 * transform serves both grids because they have the same size and are handled one after the other.
 */
#include "engine/render/DistanceField.h"

namespace vm {
namespace {

// Finite, because subtracting two infinities in Crossing would give no number.
constexpr float kFar = 1e12f;

/// The exact squared distance transform of a grid, one line at a time, as the lower envelope of parabolas
/// (Felzenszwalb and Huttenlocher).
class DistanceTransform {
public:
    DistanceTransform(int width, int height)
        : width(width),
          height(height),
          line(std::max(width, height)),
          apexes(line.size()),
          starts(line.size() + 1) {}

    // Squared distances add up across the axes, so running the rows over the result of the columns
    // gives the exact distance in the plane.
    void Apply(std::vector<float>& grid) {
        for (int x = 0; x < width; ++x) ApplyToLine(&grid[x], width, height);
        for (int y = 0; y < height; ++y) ApplyToLine(&grid[static_cast<std::size_t>(y) * width], 1, width);
    }

private:
    void ApplyToLine(float* cells, std::ptrdiff_t stride, int count) {
        // The cells are overwritten while other apexes are still to be read, hence the copy.
        for (int index = 0; index < count; ++index) line[index] = cells[index * stride];
        FindEnvelope(count);
        for (int index = 0, parabola = 0; index < count; ++index) {
            while (starts[parabola + 1] < static_cast<float>(index)) ++parabola;
            const int apex = apexes[parabola];
            cells[index * stride] = line[apex] + static_cast<float>((index - apex) * (index - apex));
        }
    }

    // Leaves in `apexes` the parabolas that are lowest somewhere, and in `starts` where each takes
    // over. A new parabola removes those whose stretch begins at or after its crossing; the
    // infinite first start ends that loop. For the values 4 and 0 the crossing is (0 - 4 + 1) / 2
    // = -1.5, so the second parabola rules both cells and cell 0 becomes 1.
    void FindEnvelope(int count) {
        constexpr float kInfinity = std::numeric_limits<float>::infinity();
        apexes[0] = 0;
        starts[0] = -kInfinity;
        int last = 0;
        for (int index = 1; index < count; ++index) {
            float start = Crossing(apexes[last], index);
            while (start <= starts[last]) start = Crossing(apexes[--last], index);
            apexes[++last] = index;
            starts[last] = start;
        }
        starts[last + 1] = kInfinity;
    }

    // Where the two parabolas are equally high. `right` must be greater than `left`.
    float Crossing(int left, int right) const {
        return (line[right] - line[left] + static_cast<float>(right * right - left * left)) /
               static_cast<float>(2 * (right - left));
    }

    int width;
    int height;
    std::vector<float> line;
    std::vector<int> apexes;
    std::vector<float> starts;
};

/// A partly covered pixel tells where, within it, the edge runs.
float SquaredDistanceToCover(float coverage) {
    // A coverage of 0.25 puts the edge a quarter of a pixel from the centre, and one of a half or
    // more counts as inside.
    const float gap = std::max(0.5f - coverage, 0.f);
    return coverage > 0 ? gap * gap : kFar;
}

}  // namespace

Bitmap ToDistanceField(const Bitmap& shape, float reach) {
    std::vector<float> toInside;
    std::vector<float> toOutside;
    for (const Pixel& pixel : shape.Pixels) {
        const float coverage = static_cast<float>(pixel.a) / 255;
        toInside.push_back(SquaredDistanceToCover(coverage));
        toOutside.push_back(SquaredDistanceToCover(1 - coverage));
    }
    DistanceTransform transform(shape.Width, shape.Height);
    transform.Apply(toInside);
    transform.Apply(toOutside);

    Bitmap field(shape.Width, shape.Height);
    for (size_t index = 0; index < field.Pixels.size(); ++index) {
        const float distance = std::sqrt(toInside[index]) - std::sqrt(toOutside[index]);
        // Distance is positive outside. With a reach of 8, a pixel 4 outside gets 0.5 - 4 / 16 =
        // 0.25, stored as 64 in all four channels.
        field.Pixels[index] =
            Pixel(static_cast<std::uint8_t>(std::lround(Clamp01(0.5f - distance / (2 * reach)) * 255)));
    }
    return field;
}

}  // namespace vm
