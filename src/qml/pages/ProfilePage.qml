import Solvane

PlaceholderPage { objectName: "profilePage"; heading: "我的" }
