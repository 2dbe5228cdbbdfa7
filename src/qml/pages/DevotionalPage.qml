import Solvane

PlaceholderPage { objectName: "devotionalPage"; heading: "路灯" }
