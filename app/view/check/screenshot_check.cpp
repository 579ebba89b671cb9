// screenshot_check FILE.png WIDTHxHEIGHT EXPECTATION
//   picture       the file is a PNG of that size
//   nonblank:P    besides, at least P percent of its pixels differ from its most common colour
//                 (the clear colour of an empty frame) by more than a little in some channel
// Terms joined with "+" must all hold; besides nonblank:P these are
//   colours:N              at least N distinct colours (a flat or blank frame has a handful)
//   spot:X:Y:W:H:RRGGBB:P  at least P percent of the pixels of the rectangle (top-left X, Y,
//                          W by H pixels) are near the colour: a figure stands there
// Prints what it measured; exits 0 when the expectation holds, 1 when not, 2 on bad usage.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace {

constexpr int channel_tolerance = 8;

struct Rgb {
    int r, g, b;
    bool operator<(const Rgb& o) const { return r != o.r ? r < o.r : g != o.g ? g < o.g : b < o.b; }
};

constexpr int spot_tolerance = 48;

bool near(const Rgb& a, const Rgb& b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

bool near(const Rgb& a, const Rgb& b) {
    return std::abs(a.r - b.r) <= channel_tolerance && std::abs(a.g - b.g) <= channel_tolerance &&
           std::abs(a.b - b.b) <= channel_tolerance;
}

// The share of pixels, in percent, unlike the most common colour.
Rgb pixel(const SDL_Surface& s, int x, int y) {
    const unsigned char* p = static_cast<const unsigned char*>(s.pixels) + y * s.pitch + x * 4;
    return Rgb{p[0], p[1], p[2]};
}

std::size_t colour_count(const SDL_Surface& s) {
    std::map<Rgb, long> counts;
    for (int y = 0; y < s.h; ++y) {
        for (int x = 0; x < s.w; ++x) {
            ++counts[pixel(s, x, y)];
        }
    }
    return counts.size();
}

// The share of the rectangle's pixels, in percent, near the colour; -1 when the rectangle is
// not inside the picture.
double percent_near(const SDL_Surface& s, int x0, int y0, int w, int h, Rgb colour) {
    if (x0 < 0 || y0 < 0 || w <= 0 || h <= 0 || x0 + w > s.w || y0 + h > s.h) {
        return -1.0;
    }
    long hits = 0;
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) {
            hits += near(pixel(s, x, y), colour, spot_tolerance) ? 1 : 0;
        }
    }
    return 100.0 * static_cast<double>(hits) / static_cast<double>(w * h);
}

double percent_unlike_background(SDL_Surface& s) {
    const auto* bytes = static_cast<const unsigned char*>(s.pixels);
    auto at = [&](int x, int y) {
        const unsigned char* p = bytes + y * s.pitch + x * 4;
        return Rgb{p[0], p[1], p[2]};
    };
    std::map<Rgb, long> counts;
    for (int y = 0; y < s.h; ++y) {
        for (int x = 0; x < s.w; ++x) {
            ++counts[at(x, y)];
        }
    }
    Rgb background{0, 0, 0};
    long most = -1;
    for (const auto& [colour, count] : counts) {
        if (count > most) {
            most = count;
            background = colour;
        }
    }
    long unlike = 0;
    for (int y = 0; y < s.h; ++y) {
        for (int x = 0; x < s.w; ++x) {
            unlike += near(at(x, y), background) ? 0 : 1;
        }
    }
    std::printf("background %d,%d,%d; %zu colours\n", background.r, background.g, background.b,
                counts.size());
    return 100.0 * static_cast<double>(unlike) / static_cast<double>(s.w * s.h);
}

// One term of the expectation; prints what it measured. False also for a term it cannot read.
bool holds(SDL_Surface& s, const std::string& term) {
    if (term.rfind("nonblank:", 0) == 0) {
        const double wanted = std::atof(term.c_str() + 9);
        const double unlike = percent_unlike_background(s);
        std::printf("%.1f%% of the pixels differ from the background (%.1f%% wanted)\n", unlike,
                    wanted);
        return unlike >= wanted;
    }
    if (term.rfind("colours:", 0) == 0) {
        const long wanted = std::atol(term.c_str() + 8);
        const std::size_t found = colour_count(s);
        std::printf("%zu distinct colours (%ld wanted)\n", found, wanted);
        return static_cast<long>(found) >= wanted;
    }
    int x = 0, y = 0, w = 0, h = 0;
    unsigned hex = 0;
    double wanted = 0.0;
    if (std::sscanf(term.c_str(), "spot:%d:%d:%d:%d:%6x:%lf", &x, &y, &w, &h, &hex, &wanted) == 6) {
        const Rgb colour{static_cast<int>(hex >> 16 & 255u), static_cast<int>(hex >> 8 & 255u),
                         static_cast<int>(hex & 255u)};
        const double found = percent_near(s, x, y, w, h, colour);
        std::printf("%.1f%% of %dx%d at %d,%d near #%06x (%.1f%% wanted)\n", found, w, h, x, y, hex,
                    wanted);
        return found >= wanted;
    }
    std::fprintf(stderr, "screenshot_check: unknown expectation %s\n", term.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    int width = 0, height = 0;
    if (argc != 4 || std::sscanf(argv[2], "%dx%d", &width, &height) != 2) {
        std::fprintf(stderr,
                     "usage: screenshot_check FILE.png WIDTHxHEIGHT picture|TERM[+TERM...]\n");
        return 2;
    }
    const std::string expectation = argv[3];
    SDL_Surface* loaded = IMG_Load(argv[1]);
    if (!loaded) {
        std::printf("%s: not a readable image: %s\n", argv[1], IMG_GetError());
        return 1;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        std::printf("%s: cannot convert: %s\n", argv[1], SDL_GetError());
        return 1;
    }
    int status = 0;
    std::printf("%s: %dx%d\n", argv[1], rgba->w, rgba->h);
    if (rgba->w != width || rgba->h != height) {
        std::printf("%s: expected %dx%d\n", argv[1], width, height);
        status = 1;
    } else if (expectation != "picture") {
        std::size_t from = 0;
        while (from <= expectation.size()) {
            const std::size_t plus = expectation.find('+', from);
            const std::string term = expectation.substr(
                from, plus == std::string::npos ? std::string::npos : plus - from);
            std::printf("%s: ", argv[1]);
            if (!holds(*rgba, term)) {
                status = 1;
            }
            if (plus == std::string::npos) {
                break;
            }
            from = plus + 1;
        }
    }
    SDL_FreeSurface(rgba);
    return status;
}
