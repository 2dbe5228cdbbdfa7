// A category defined inline, which check_logging.cmake must refuse.
Q_LOGGING_CATEGORY(lcPlanted, "solvane.planted")
