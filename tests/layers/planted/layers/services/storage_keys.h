// A table of one key, for check_layers.cmake to read.
namespace PreferenceKeys {
inline constexpr PreferenceKey<qint64> devotionalIndex{"devotional_ptr", 0, Local};
}
