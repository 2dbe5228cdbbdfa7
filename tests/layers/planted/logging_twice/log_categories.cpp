// One name defined twice, which check_logging.cmake must refuse.
Q_LOGGING_CATEGORY(lcFirst, "solvane.twice", QtInfoMsg)
Q_LOGGING_CATEGORY(lcSecond, "solvane.twice", QtDebugMsg)
