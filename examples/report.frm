VERSION 5.00
Begin VB.Form frmReport
   Caption         =   "Site inspection"
   ClientHeight    =   8100
   ClientLeft      =   60
   ClientTop       =   345
   ClientWidth     =   9120
   BeginProperty Font
      Name            =   "Arial"
      Size            =   9
      Charset         =   0
      Weight          =   400
      Underline       =   0   'False
      Italic          =   0   'False
      Strikethrough   =   0   'False
   EndProperty
   ScaleHeight     =   8100
   ScaleWidth      =   9120
   Begin VB.Label lblTitle
      BackStyle       =   0  'Transparent
      Caption         =   "Site inspection report"
      BeginProperty Font
         Name            =   "Arial"
         Size            =   16
         Charset         =   0
         Weight          =   700
         Underline       =   0   'False
         Italic          =   0   'False
         Strikethrough   =   0   'False
      EndProperty
      Height          =   480
      Left            =   240
      Top             =   120
      Width           =   6000
   End
   Begin VB.Label lblNote
      BackStyle       =   0  'Transparent
      Caption         =   "Sections in frames print where they stand; the internal notes do not print."
      Height          =   255
      Left            =   240
      Top             =   660
      Width           =   8400
   End
   Begin VB.Frame fraSite
      Caption         =   "Site"
      Height          =   1575
      Left            =   240
      TabIndex        =   0
      Top             =   1080
      Width           =   4215
      Begin VB.Label lblAddress
         BackStyle       =   0  'Transparent
         Caption         =   "Address"
         Height          =   255
         Left            =   120
         Top             =   360
         Width           =   1000
      End
      Begin VB.TextBox txtAddress
         Height          =   675
         Left            =   1200
         MultiLine       =   -1  'True
         ScrollBars      =   2  'Vertical
         Top             =   300
         Width           =   2835
      End
      Begin VB.Label lblInspector
         BackStyle       =   0  'Transparent
         Caption         =   "Inspector"
         Height          =   255
         Left            =   120
         Top             =   1080
         Width           =   1000
      End
      Begin VB.TextBox txtInspector
         Height          =   315
         Left            =   1200
         Top             =   1020
         Width           =   2835
      End
   End
   Begin VB.Frame fraInternal
      Caption         =   "Internal notes"
      Height          =   1575
      Left            =   4680
      TabIndex        =   1
      Tag             =   "noprint"
      Top             =   1080
      Width           =   4215
      Begin VB.TextBox txtInternal
         Height          =   1095
         Left            =   120
         MultiLine       =   -1  'True
         ScrollBars      =   2  'Vertical
         Top             =   300
         Width           =   3975
      End
   End
   Begin VB.Label lblFindings
      BackStyle       =   0  'Transparent
      Caption         =   "Findings"
      BeginProperty Font
         Name            =   "Arial"
         Size            =   9.75
         Charset         =   0
         Weight          =   700
         Underline       =   0   'False
         Italic          =   0   'False
         Strikethrough   =   0   'False
      EndProperty
      Height          =   255
      Left            =   240
      Top             =   2880
      Width           =   3000
   End
   Begin VB.TextBox txtFindings
      Height          =   1215
      Left            =   240
      MultiLine       =   -1  'True
      ScrollBars      =   2  'Vertical
      Top             =   3180
      Width           =   8655
   End
   Begin VB.TextBox txtReviewer
      Height          =   315
      Left            =   240
   Tag             =   "noprint"
      Top             =   4560
      Width           =   8655
   End
   Begin VB.Label lblActions
      BackStyle       =   0  'Transparent
      Caption         =   "Part 2 - Actions"
      BeginProperty Font
         Name            =   "Arial"
         Size            =   14
         Charset         =   0
         Weight          =   700
         Underline       =   0   'False
         Italic          =   0   'False
         Strikethrough   =   0   'False
      EndProperty
      Height          =   375
      Left            =   240
   Tag             =   "newpage"
      Top             =   5040
      Width           =   6000
   End
   Begin VB.Frame fraActions
      Caption         =   "Agreed actions"
      Height          =   1935
      Left            =   240
      TabIndex        =   2
      Top             =   5520
      Width           =   8655
      Begin VB.TextBox txtActions
         Height          =   1095
         Left            =   120
         MultiLine       =   -1  'True
         ScrollBars      =   2  'Vertical
         Top             =   300
         Width           =   8415
      End
      Begin VB.Label lblDue
         BackStyle       =   0  'Transparent
         Caption         =   "Follow-up visit"
         Height          =   255
         Left            =   120
         Top             =   1500
         Width           =   1500
      End
      Begin VB.TextBox txtDue
         Height          =   315
         Left            =   1680
         Top             =   1440
         Width           =   2000
      End
   End
   Begin VB.CommandButton cmdClose
      Caption         =   "Close"
      Height          =   375
      Left            =   7680
      TabIndex        =   3
      Top             =   7560
      Width           =   1215
   End
End
Attribute VB_Name = "frmReport"
Attribute VB_GlobalNameSpace = False
Attribute VB_Creatable = False
Attribute VB_PredeclaredId = True
Attribute VB_Exposed = False
Option Explicit
