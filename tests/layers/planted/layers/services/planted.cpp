// A stored key spelled outside the table, which check_layers.cmake must refuse.
const auto index = preferences.integer(u"devotional_ptr"_s);
